/*
 * Carries a tween from waiting through playing to completed or killed. Goto does the work: it
 * takes a position that includes the delay, begins the tween once the delay is over, shows the
 * value and fires the callbacks. Any callback may end the tween, so the state is checked again
 * after each step.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {
// Frames of 1/60 s add up to 0.29999... rather than 0.3: close enough is the end.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

void TweenCore::Call(const std::function<void()>& callback) {
  if (callback) Log::Guard(callback);
}

void TweenCore::Goto(double position, bool callbacks) {
  if (!IsActive()) return;
  if (!target.IsAlive()) {
    KillNow();  // never write to a target that is gone
    return;
  }
  // Positions only grow; an earlier one shows the current point again.
  position_ = std::max(position_, position);
  if (!started_) {
    if (position_ + kEndEpsilon < delay) return;
    // Set before Begin and onStart, so a nested Goto does not begin the tween twice.
    started_ = true;
    state = State::Playing;
    Begin();
    if (callbacks) Call(onStart);
    if (!IsActive()) return;
  }
  double length = Duration();
  // With a delay of 0.5 and a length of 0.4, position 0.7 gives local 0.2, half way.
  double local = std::max(0.0, position_ - delay);
  bool atEnd = local + kEndEpsilon >= length;
  if (atEnd) local = length;
  elapsed_ = local;
  Show(local, atEnd, callbacks);
  if (!IsActive()) return;  // a callback on the way ended it
  if (callbacks) Call(onUpdate);
  if (atEnd && IsActive()) {
    // Set before onComplete, so completing or killing the tween from that callback has no effect.
    state = State::Completed;
    if (callbacks) Call(onComplete);
  }
}

void TweenCore::Show(double local, bool atEnd, bool /*callbacks*/) {
  double length = Duration();
  // A zero-length tween goes straight to its end value instead of dividing by zero.
  float progress = (atEnd || length <= 0) ? 1.0f : static_cast<float>(local / length);
  Apply(EaseValue(ease, progress));
}

void TweenCore::CompleteNow(bool callbacks) {
  if (!IsActive()) return;
  // The virtual check also covers the tweens inside a sequence, which Goto's own target check does
  // not.
  if (!TargetsAlive()) {
    KillNow();
    return;
  }
  Goto(std::max(position_, static_cast<double>(delay) + Duration()), callbacks);
}

void TweenCore::Release() {
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
}

void TweenCore::KillNow() {
  if (IsActive()) state = State::Killed;
}

}  // namespace engine
