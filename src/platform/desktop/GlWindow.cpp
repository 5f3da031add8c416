/*
 * Opens a GLFW window with an OpenGL ES context and turns its callbacks into engine and Input
 * calls. GLFW hands each callback the raw window, whose user pointer leads back to the GlWindow,
 * and the On... methods translate the event from there. Until Attach supplies an engine, events
 * change only the window's own state. Open must come before Attach, because the clipboard writer
 * captures the window handle, and Close withdraws that writer before destroying the window. All
 * windows share one count that decides when GLFW is shut down.
 */
#include "platform/desktop/GlWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Share.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Utf8Codec.h"

namespace engine {

namespace {

// Open windows in the whole program. The first Open starts GLFW and the Close that brings this
// back to 0 terminates it, so each successful Open must be matched by one Close.
int openWindows = 0;

GlWindow* Self(GLFWwindow* w) { return static_cast<GlWindow*>(glfwGetWindowUserPointer(w)); }

// Letters, digits and F1 to F12 are mapped by offset, which relies on KeyCode listing them
// consecutively as GLFW does: GLFW_KEY_C is 2 above GLFW_KEY_A and becomes KeyCode::A + 2. Both
// Enter keys give Return. Keys not listed give None, which OnKey drops.
KeyCode KeyFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
  switch (key) {
    case GLFW_KEY_SPACE:
      return KeyCode::Space;
    case GLFW_KEY_ENTER:
      return KeyCode::Return;
    case GLFW_KEY_KP_ENTER:
      return KeyCode::Return;
    case GLFW_KEY_ESCAPE:
      return KeyCode::Escape;
    case GLFW_KEY_BACKSPACE:
      return KeyCode::Backspace;
    case GLFW_KEY_TAB:
      return KeyCode::Tab;
    case GLFW_KEY_DELETE:
      return KeyCode::Delete;
    case GLFW_KEY_INSERT:
      return KeyCode::Insert;
    case GLFW_KEY_HOME:
      return KeyCode::Home;
    case GLFW_KEY_END:
      return KeyCode::End;
    case GLFW_KEY_PAGE_UP:
      return KeyCode::PageUp;
    case GLFW_KEY_PAGE_DOWN:
      return KeyCode::PageDown;
    case GLFW_KEY_LEFT:
      return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
      return KeyCode::RightArrow;
    case GLFW_KEY_UP:
      return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
      return KeyCode::DownArrow;
    case GLFW_KEY_LEFT_SHIFT:
      return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
      return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
      return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
      return KeyCode::RightControl;
    case GLFW_KEY_LEFT_ALT:
      return KeyCode::LeftAlt;
    case GLFW_KEY_RIGHT_ALT:
      return KeyCode::RightAlt;
    case GLFW_KEY_GRAVE_ACCENT:
      return KeyCode::BackQuote;
    case GLFW_KEY_MINUS:
      return KeyCode::Minus;
    case GLFW_KEY_EQUAL:
      return KeyCode::Equals;
    case GLFW_KEY_COMMA:
      return KeyCode::Comma;
    case GLFW_KEY_PERIOD:
      return KeyCode::Period;
    case GLFW_KEY_SLASH:
      return KeyCode::Slash;
    case GLFW_KEY_SEMICOLON:
      return KeyCode::Semicolon;
    case GLFW_KEY_APOSTROPHE:
      return KeyCode::Quote;
    case GLFW_KEY_LEFT_BRACKET:
      return KeyCode::LeftBracket;
    case GLFW_KEY_RIGHT_BRACKET:
      return KeyCode::RightBracket;
    case GLFW_KEY_BACKSLASH:
      return KeyCode::Backslash;
    default:
      return KeyCode::None;
  }
}

// glfwGetError also clears the stored error, so a second call for the same failure would say
// "unknown reason".
std::string GlfwError() {
  const char* text = nullptr;
  int code = glfwGetError(&text);
  if (code == GLFW_NO_ERROR) return "unknown reason";
  return text ? std::string(text) : "GLFW error " + std::to_string(code);
}

}  // namespace

GlWindow::~GlWindow() { Close(); }

bool GlWindow::StartWindowSystem(std::string* error) {
  // glfwInit returns true at once when GLFW is already running, so calling this ahead of the first
  // Open does no harm.
  if (glfwInit()) return true;
  if (error) *error = "cannot start the window system: " + GlfwError();
  return false;
}

bool GlWindow::Open(const Options& options, std::string* error) {
  // A window that is already open is kept and the new options are ignored.
  if (window_) return true;
  if (openWindows == 0 && !StartWindowSystem(error)) return false;
  // Hints persist between windows in GLFW, so each attempt starts from the defaults and sets every
  // hint it needs.
  auto hints = [&options] {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // Depth and anti-aliasing live in the renderer's own framebuffer, unless asked.
    glfwWindowHint(GLFW_DEPTH_BITS, options.depth ? 24 : 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_ALPHA_BITS, options.alpha ? 8 : 0);
  };
  hints();
  window_ =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window_) {
    // Some drivers give OpenGL ES only through EGL.
    std::string native = GlfwError();
    // Taken again before the EGL hint, since resetting to the defaults afterwards would undo it.
    // `native` was read earlier because this second attempt can replace the stored error, and the
    // message reports both.
    hints();
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window_ =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window_) {
      if (error)
        *error = "cannot open an OpenGL ES 3.0 window: " + native + "; through EGL: " + GlfwError();
      // With no other window open, GLFW is shut down again, so a failed Open leaves nothing
      // running.
      if (openWindows == 0) glfwTerminate();
      return false;
    }
  }
  ++openWindows;
  glfwMakeContextCurrent(window_);
  // Set before any callback is registered: each of them reaches this object through Self and would
  // otherwise dereference null.
  glfwSetWindowUserPointer(window_, this);
  glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { Self(w)->OnResize(); });
  glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int, int) { Self(w)->OnResize(); });
  glfwSetCursorPosCallback(window_,
                           [](GLFWwindow* w, double x, double y) { Self(w)->OnCursor(x, y); });
  glfwSetMouseButtonCallback(
      window_, [](GLFWwindow* w, int b, int a, int) { Self(w)->OnMouseButton(b, a); });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int k, int, int a, int) { Self(w)->OnKey(k, a); });
  glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned c) { Self(w)->OnChar(c); });
  glfwSetScrollCallback(window_,
                        [](GLFWwindow* w, double x, double y) { Self(w)->OnScroll(x, y); });
  glfwSetWindowFocusCallback(window_,
                             [](GLFWwindow* w, int f) { Self(w)->OnFocus(f == GLFW_TRUE); });
  glfwSetWindowIconifyCallback(window_,
                               [](GLFWwindow* w, int i) { Self(w)->OnIconify(i == GLFW_TRUE); });
  glfwSetWindowCloseCallback(window_, [](GLFWwindow* w) { Self(w)->OnClose(); });
  glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) { Self(w)->OnRefresh(); });
  return true;
}

void GlWindow::Close() {
  if (!window_) return;
  // The writer holds the raw window pointer, so it has to go before the window is destroyed. The
  // flag limits this to a window that installed one.
  if (clipboardInstalled_) Share::SetClipboardWriter({});
  clipboardInstalled_ = false;
  glfwDestroyWindow(window_);
  window_ = nullptr;
  if (--openWindows == 0) glfwTerminate();
}

void GlWindow::Attach(Engine& engine) {
  engine_ = &engine;
  // Callbacks report only changes, so the present size is pushed once by hand; engine_ must be set
  // first or OnResize returns early.
  OnResize();
  engine.Screen().refreshRate = RefreshRate();
  // Shared text goes on the desktop's clipboard (the desktop has no share sheet).
  GLFWwindow* window = window_;
  Share::SetClipboardWriter([window](const std::string& text) {
    glfwSetClipboardString(window, text.c_str());
    return true;
  });
  clipboardInstalled_ = true;
}

void GlWindow::Show() {
  if (window_) glfwShowWindow(window_);
}

// Draws into the window's own framebuffer, so this window's context must be current. It leaves
// framebuffer 0 bound and the viewport and clear colour changed. Alpha is written as 1 because the
// window may have an alpha channel.
void GlWindow::PresentColor(Vec4 rgb) {
  if (!window_) return;
  const Vec2Int size = FramebufferSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glClearColor(rgb.r, rgb.g, rgb.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glfwSwapBuffers(window_);
}

void GlWindow::MakeCurrent() {
  if (window_) glfwMakeContextCurrent(window_);
}

void GlWindow::PollEvents() { glfwPollEvents(); }

void GlWindow::SwapBuffers() { glfwSwapBuffers(window_); }

void GlWindow::SetSwapInterval(int interval) {
  // The start value of -1 lets a first request for 0 or 1 through; repeats are skipped. GLFW
  // applies the interval to the current context, so this window's must be current.
  if (interval == swapInterval_) return;
  swapInterval_ = interval;
  glfwSwapInterval(interval);
}

// Reading clears the flag, so one caller per frame should take it. It starts out true, which makes
// the first call ask for a drawing.
bool GlWindow::TakeRedraw() {
  const bool redraw = redraw_;
  redraw_ = false;
  return redraw;
}

// A window that is not open counts as closed, so a loop waiting on this ends.
bool GlWindow::CloseRequested() const { return !window_ || glfwWindowShouldClose(window_); }

Vec2Int GlWindow::WindowSize() const {
  int w = 0, h = 0;
  if (window_) glfwGetWindowSize(window_, &w, &h);
  return {w, h};
}

Vec2Int GlWindow::FramebufferSize() const {
  int w = 0, h = 0;
  if (window_) glfwGetFramebufferSize(window_, &w, &h);
  return {w, h};
}

int GlWindow::RefreshRate() const {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  // Falls back to 60 when there is no monitor, no video mode or no known rate. It looks at the
  // primary monitor, not the one the window is on.
  return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

// Serves both size callbacks, because the pixel size can change while the size in points stays the
// same. A window 540 points wide with 1080 pixels gets a dpiScale of 2. The check for zero also
// protects that division.
void GlWindow::OnResize() {
  redraw_ = true;
  if (!engine_) return;
  Vec2Int points = WindowSize();
  Vec2Int pixels = FramebufferSize();
  // A minimised window reports zero: keep the last real size.
  if (points.x <= 0 || points.y <= 0) return;
  engine_->SetScreenSize(points.x, points.y);
  engine_->Screen().dpiScale = static_cast<float>(pixels.x) / static_cast<float>(points.x);
}

Vec2 GlWindow::ToScreen(double x, double y) const {
  // GLFW counts from the top-left; the game's screen from the bottom-left.
  return Vec2(static_cast<float>(x), static_cast<float>(WindowSize().y - y));
}

void GlWindow::OnCursor(double x, double y) {
  cursor_ = ToScreen(x, y);
  if (engine_) Input::FeedPointerMove(cursor_);
}

void GlWindow::OnMouseButton(int button, int action) {
  if (!engine_) return;
  const bool down = action == GLFW_PRESS;
  if (button == GLFW_MOUSE_BUTTON_LEFT) {
    // The position is read afresh, so a press or release lands where the pointer is now even if no
    // move event came before it.
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    cursor_ = ToScreen(x, y);
    if (down)
      Input::FeedPointerDown(cursor_);
    else
      Input::FeedPointerUp(cursor_);
  } else if (button == GLFW_MOUSE_BUTTON_RIGHT || button == GLFW_MOUSE_BUTTON_MIDDLE) {
    // Right is button 1 and middle is button 2; further buttons are ignored.
    Input::FeedMouseButton(button == GLFW_MOUSE_BUTTON_RIGHT ? 1 : 2, down);
  }
}

void GlWindow::OnKey(int key, int action) {
  // A held key gives one press and one release, as repeats are dropped here. Typed text comes
  // separately through OnChar.
  if (!engine_ || action == GLFW_REPEAT) return;
  // F11 switches between the window and the whole screen; the game never sees it.
  if (key == GLFW_KEY_F11) {
    if (action == GLFW_PRESS) ToggleFullscreen();
    return;
  }
  KeyCode code = KeyFromGlfw(key);
  if (code != KeyCode::None) Input::FeedKey(code, action == GLFW_PRESS);
}

void GlWindow::ToggleFullscreen() {
  if (!window_) return;
  // GLFW returns a monitor only for a full-screen window, so this tells the two states apart
  // without a flag of our own.
  if (glfwGetWindowMonitor(window_)) {
    glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_, windowedHeight_,
                         0);
    return;
  }
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (!mode) return;
  // Saved before the switch, since afterwards these calls would report the full-screen geometry.
  // The way back reads the same four fields.
  glfwGetWindowPos(window_, &windowedX_, &windowedY_);
  glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void GlWindow::OnChar(unsigned codepoint) {
  if (engine_) Input::FeedText(ui::EncodeUtf8(static_cast<char32_t>(codepoint)));
}

void GlWindow::OnScroll(double x, double y) {
  // Wheel notches, up positive, for scroll views.
  if (engine_)
    engine_->Service<ui::UISystem>().AddScroll(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

void GlWindow::OnFocus(bool focused) {
  focused_ = focused;
  UpdatePause();
}

void GlWindow::OnIconify(bool iconified) {
  iconified_ = iconified;
  UpdatePause();
}

void GlWindow::UpdatePause() {
  // Losing focus and then being minimised is one pause, not two.
  const bool paused = iconified_ || !focused_;
  // Losing focus sends a pause; minimising then changes nothing, and resuming waits until the
  // window is both restored and focused. Without an engine `paused_` is left alone, so it records
  // only what was actually sent.
  if (paused == paused_ || !engine_) return;
  paused_ = paused;
  engine_->SendApplicationPause(paused);
}

void GlWindow::OnClose() {
  // GLFW sets its own close flag before this callback, so CloseRequested turns true even with no
  // engine attached.
  if (engine_) engine_->RequestQuit();
}

}  // namespace engine
