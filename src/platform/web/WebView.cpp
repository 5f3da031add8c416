#include "platform/web/WebView.h"

#include "platform/core/Engine.h"
#include "platform/web/WebStorage.h"

namespace engine {

bool WebView::Open(Engine& engine, std::string* error) {
  if (!window_.Open(error)) return false;
  window_.Attach(engine);
  return renderer_.Init(error);
}

void WebView::Frame(Engine& engine, double seconds) {
  window_.Poll();
  engine.Tick(seconds);
  WebStorage::Poll();
  renderer_.RenderEngine(engine, window_.FramebufferSize(), window_.CssSize());
}

}  // namespace engine
