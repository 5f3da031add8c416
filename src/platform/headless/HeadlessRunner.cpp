/*
 * Steps an engine by a fixed time and feeds it scripted pointer and key events. The run methods
 * all come down to RunFrame, which ticks once and counts the frame. Tap, Hold and Key feed an
 * event first and then run a frame, so the game sees the press and the release in different
 * frames.
 */
#include "platform/headless/HeadlessRunner.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, double stepSeconds)
    : engine_(engine), step_(stepSeconds) {}

void HeadlessRunner::RunFrame() {
  engine_.Tick(step_);
  ++frames_;
}

void HeadlessRunner::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    RunFrame();
    if (done()) return true;
  }
  return false;
}

void HeadlessRunner::RunSeconds(double seconds) {
  if (seconds <= 0 || step_ <= 0) return;
  // The small subtraction absorbs rounding: 0.5 s at 1/60 s is 30 steps, and a quotient a hair
  // above 30 would otherwise become 31 frames.
  RunFrames(static_cast<int>(std::ceil(seconds / step_ - 1e-9)));
}

void HeadlessRunner::Press(Vec2 p, bool touch) { Input::FeedPointerDown(p, touch); }
void HeadlessRunner::Move(Vec2 p, bool touch) { Input::FeedPointerMove(p, touch); }
void HeadlessRunner::Release(Vec2 p, bool touch) { Input::FeedPointerUp(p, touch); }

void HeadlessRunner::Tap(Vec2 p, bool touch) {
  Press(p, touch);
  RunFrame();
  Release(p, touch);
  RunFrame();
}

void HeadlessRunner::Hold(Vec2 p, double seconds, bool touch) {
  Press(p, touch);
  RunFrame();
  // The frame above already used one step of the hold, so 0.5 s at 1/60 s runs 29 more; a hold of
  // one step or less adds none.
  RunSeconds(seconds - step_);
  Release(p, touch);
  RunFrame();
}

bool HeadlessRunner::TapWorld(Vec3 world, bool touch) {
  Camera* camera = Camera::Main();
  if (!camera) return false;
  Vec3 screen = camera->WorldToScreenPoint(world);
  if (screen.z <= 0) return false;
  Tap(Vec2(screen), touch);
  return true;
}

void HeadlessRunner::Key(KeyCode key) {
  Input::FeedKey(key, true);
  RunFrame();
  Input::FeedKey(key, false);
  RunFrame();
}

}  // namespace engine
