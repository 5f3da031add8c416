#pragma once
// What a windowed game needs in the browser each frame: the canvas window
// (size, input, lifecycle), the storage's copies, the engine's tick and the
// GL renderer's picture at the canvas's backing size.
//
// The browser may take the WebGL context (webglcontextlost): the game pauses
// (which saves), frames neither tick nor draw, and the renderer lets go of its
// GPU objects; on webglcontextrestored they are made again and play goes on.
// The page tells the player when no restore comes (see the site's index.html).
#include <string>

#include "platform/gl/GlContextWatch.h"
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
  const GlContextWatch& Context() const { return context_; }

  // Called from the canvas's context events.
  void OnContextLost();
  void OnContextRestored();

 private:
  Engine* engine_ = nullptr;
  WebWindow window_;
  GlRenderer renderer_;
  GlContextWatch context_;
};

}  // namespace engine
