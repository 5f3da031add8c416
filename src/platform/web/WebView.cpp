#include "platform/web/WebView.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/web/WebStorage.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, tapfort_web_picture_failed, (), {
  if (Module.tapfortPictureFailed) Module.tapfortPictureFailed();
});
// clang-format on

EM_BOOL ContextLost(int, const void*, void* view) {
  static_cast<WebView*>(view)->OnContextLost();
  return EM_TRUE;  // the default would forbid a restore
}

EM_BOOL ContextRestored(int, const void*, void* view) {
  static_cast<WebView*>(view)->OnContextRestored();
  return EM_TRUE;
}

}  // namespace

bool WebView::Open(Engine& engine, std::string* error) {
  if (!window_.Open(error)) return false;
  engine_ = &engine;
  window_.Attach(engine);
  emscripten_set_webglcontextlost_callback("#canvas", this, EM_FALSE, &ContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", this, EM_FALSE, &ContextRestored);
  renderer_.SetSkipFramesAtRest(true);  // a frame not drawn leaves the canvas as it is
  renderer_.SetWindowFramebuffer({.depth = true, .alpha = false});  // as WebWindow made it
  return renderer_.Init(error);
}

void WebView::Frame(Engine& engine, double seconds) {
  window_.Poll();
  // Comes before the context check, so due copies still start while there is no picture.
  WebStorage::Poll();
  std::string error;
  if (!context_.BeginFrame(renderer_, &error)) {
    // An empty error just skips this frame; a filled one is a failure to report.
    if (!error.empty()) {
      Log::Error(error);
      tapfort_web_picture_failed();  // frames stay stopped: the page offers a reload
    }
    return;
  }
  engine.Tick(seconds);
  renderer_.RenderEngine(engine, window_.FramebufferSize(), window_.CssSize());
}

void WebView::OnContextLost() {
  // A repeated event is ignored, so one loss sends one pause.
  if (context_.Current() == GlContextWatch::State::Lost) return;
  Log::Warning("The browser took the game's WebGL context: paused until it gives it back");
  context_.Lost(renderer_);
  if (engine_) engine_->SendApplicationPause(true);  // the game saves here
  // Comes after the pause, so that what the game has just saved is part of the copy.
  WebStorage::Flush();
}

void WebView::OnContextRestored() {
  Log::Info("The WebGL context is back: the picture is made again");
  context_.Restored();
  if (engine_) engine_->SendApplicationPause(false);
}

}  // namespace engine
