#pragma once
// The browser window: the page's canvas with a WebGL2 context. Attached to an
// engine, once a frame (Poll) it
//  - keeps the engine's screen at the canvas's CSS size (the canvas fills the
//    viewport, see the site's index.html) and the backing store at CSS size ×
//    devicePixelRatio, capped (MAX_PIXEL_RATIO, MAX_BACKING_PIXELS) so a phone
//    accepts it, so text is sharp; a ResizeObserver's device-pixel box, where
//    the browser gives one, makes the backing store exact to the pixel;
//  - takes the safe area from the page's env(safe-area-inset-*);
//  - delivers pointer events: touches as the touch screen (the first finger
//    only, tracked by its identifier, so a second finger neither cancels nor
//    doubles it), the mouse as the mouse; keys and typed text;
//  - while a text field of the UI has the focus, focuses an input element of
//    the page kept out of sight, so a phone opens its keyboard; what is typed
//    there (and its deletions) reaches the field as typed text and keys.
// Its listeners sit on the canvas and stop the page's own handling of
// touches there (scrolling, pinch zoom, pull-to-refresh, the long-press menu).
// The page being hidden or left is an application pause (which saves) and a
// flush of the storage; coming back resumes.
#include <string>

#include "platform/scene/Transform.h"

namespace engine {

class Engine;

class WebWindow {
 public:
  static constexpr double MAX_PIXEL_RATIO = 3.0;
  static constexpr double MAX_BACKING_PIXELS = 16.7e6;

  WebWindow() = default;
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // Makes the WebGL2 context on the canvas and current. False with the reason.
  bool Open(std::string* error);
  void Attach(Engine& engine);
  // Size, safe area and input since the last frame.
  void Poll();

  Vec2 CssSize() const { return css_; }                 // points
  Vec2Int FramebufferSize() const { return backing_; }  // pixels

  // Called from the page's events.
  void OnHidden(bool hidden);

 private:
  void UpdateSize();
  void DeliverInput();
  void Pointer(int kind, int id, bool touch, Vec2 point, int button);
  // Focuses or lets go the page's input element as a UI text field is focused.
  void FollowTextEntry();

  int context_ = 0;
  Engine* engine_ = nullptr;
  Vec2 css_{0.0f};
  Vec2Int backing_{0, 0};
  int touchId_ = -1;  // the finger that drives the game; -1: none down
  bool hidden_ = false;
  bool textEntry_ = false;  // the page's input element has the focus
};

}  // namespace engine
