#pragma once
// Drives an engine without a window: a fixed step per frame (1/60 s unless
// told otherwise), and a pointer that tests and bots press, move and release
// at screen points (pixels, origin bottom-left).
#include <functional>

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"

namespace engine {

class HeadlessRunner {
 public:
  static constexpr double DEFAULT_STEP = 1.0 / 60.0;

  explicit HeadlessRunner(Engine& engine, double stepSeconds = DEFAULT_STEP);

  Engine& GetEngine() const { return engine_; }
  double Step() const { return step_; }
  void SetStep(double seconds) { step_ = seconds; }
  int64_t FramesRun() const { return frames_; }

  void RunFrame();
  void RunFrames(int count);
  // Frames until `done` holds (tested after each frame), at most maxFrames.
  // Returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // As many frames as cover `seconds` of real time (rounded up).
  void RunSeconds(double seconds);

  // Pointer events, applied at the next frame. `touch` uses the touch screen
  // instead of the mouse.
  void Press(Vec2 screenPx, bool touch = false);
  void Move(Vec2 screenPx, bool touch = false);
  void Release(Vec2 screenPx, bool touch = false);
  // Press, one frame, release, one frame: when it returns the release has been
  // seen by the game.
  void Tap(Vec2 screenPx, bool touch = false);
  // Press, hold for `seconds` (whole frames), release, one frame.
  void Hold(Vec2 screenPx, double seconds, bool touch = false);
  // Taps where the main camera sees a world point; false (and no tap) when
  // there is no main camera or the point is behind it.
  bool TapWorld(Vec3 world, bool touch = false);
  void Key(KeyCode key);  // down, one frame, up, one frame

 private:
  Engine& engine_;
  double step_;
  int64_t frames_ = 0;
};

}  // namespace engine
