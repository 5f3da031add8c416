#pragma once
// What a windowed game needs in the browser each frame: the canvas window
// (size, input, lifecycle), the storage's copies, the engine's tick and the
// GL renderer's picture at the canvas's backing size.
#include <string>

#include "platform/gl/GlRenderer.h"
#include "platform/web/WebWindow.h"

namespace engine {

class Engine;

class WebView {
 public:
  // Opens the canvas's WebGL2 context and starts the renderer. False with the reason.
  bool Open(Engine& engine, std::string* error);
  void Frame(Engine& engine, double seconds);
  WebWindow& Window() { return window_; }
  GlRenderer& Renderer() { return renderer_; }

 private:
  WebWindow window_;
  GlRenderer renderer_;
};

}  // namespace engine
