#pragma once
// The desktop window: GLFW with an OpenGL ES 3.0 context (the shaders are the
// ones WebGL2 runs). Attached to an engine it keeps the engine's screen size
// in window points (the framebuffer may have more pixels on HiDPI screens),
// feeds mouse, keys and text to Input with the origin at the bottom-left
// (and the wheel to the UI's scroll views),
// pauses the application when the window is minimised or loses focus, and
// asks the engine to quit when the window is closed.
#include <string>

#include "platform/scene/Transform.h"

struct GLFWwindow;

namespace engine {

class Engine;

class GlWindow {
 public:
  struct Options {
    int width = 540;  // window points
    int height = 960;
    std::string title = "Game";
    bool visible = true;
    bool resizable = true;
    // The window's own framebuffer: none of depth (the renderer draws into a
    // target of its own, see GlRenderer::WindowFramebuffer) and an alpha channel.
    bool depth = false;
    bool alpha = true;
  };

  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Makes the window and its context current. False with the reason (no
  // display, no OpenGL ES 3.0) in `error`.
  bool Open(const Options& options, std::string* error);
  // Starts the window system, which the first Open does otherwise: it
  // connects to the display and may set the program's character-type locale
  // from the environment (for text input). False with the reason.
  static bool StartWindowSystem(std::string* error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  // Shows a window opened hidden.
  void Show();
  // Presents the whole window in one colour: a frame that costs the driver
  // next to nothing, shown while a real one is still being made.
  void PresentColor(Vec4 rgb);

  // Screen size, input and application events go to `engine` from now on.
  void Attach(Engine& engine);

  // Makes this window's context the current one (after another window's).
  void MakeCurrent();
  void PollEvents();
  void SwapBuffers();
  // 0: as fast as possible, 1: every display refresh, ...
  void SetSwapInterval(int interval);
  bool CloseRequested() const;
  // Whether the window's picture must be drawn again whatever the game
  // shows (it was exposed or resized) since the last call.
  bool TakeRedraw();

  Vec2Int WindowSize() const;       // points
  Vec2Int FramebufferSize() const;  // pixels
  int RefreshRate() const;

  // Called by the GLFW callbacks.
  void OnResize();
  void OnCursor(double x, double y);
  void OnMouseButton(int button, int action);
  void OnKey(int key, int action);
  // F11: the whole primary monitor, and back to the window as it was.
  void ToggleFullscreen();
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
  void OnChar(unsigned codepoint);
  void OnScroll(double x, double y);
  void OnFocus(bool focused);
  void OnIconify(bool iconified);
  void OnClose();
  void OnRefresh() { redraw_ = true; }

 private:
  void UpdatePause();
  Vec2 ToScreen(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  bool clipboardInstalled_ = false;
  Engine* engine_ = nullptr;
  bool focused_ = true;
  bool iconified_ = false;
  bool paused_ = false;
  bool redraw_ = true;
  int swapInterval_ = -1;
  Vec2 cursor_{0.0f};
};

}  // namespace engine
