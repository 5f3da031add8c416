/*
 * Builds the awaiters that routines suspend on: each function fills a RoutineWait with a frame or
 * clock target taken from the engine's time at the call, or with a predicate.
 */
#include "platform/time/Routine.h"

#include "platform/core/Engine.h"

namespace engine {

detail::WaitAwaiter NextFrame() { return WaitFrames(1); }

detail::WaitAwaiter WaitFrames(int frames) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  // At least one frame ahead: at frame 10, WaitFrames(0) and WaitFrames(1) both give 11.
  w.frame = Engine::Current().GetTime().frameCount + (frames < 1 ? 1 : frames);
  return {std::move(w)};
}

detail::WaitAwaiter WaitSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::ScaledTime;
  w.until = Engine::Current().GetTime().time + seconds;
  // The next frame is recorded too, even when `seconds` is zero or negative.
  w.frame = Engine::Current().GetTime().frameCount + 1;
  return {std::move(w)};
}

detail::WaitAwaiter WaitRealSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealTime;
  w.until = Engine::Current().GetTime().realtime + seconds;
  w.frame = Engine::Current().GetTime().frameCount + 1;
  return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

}  // namespace engine
