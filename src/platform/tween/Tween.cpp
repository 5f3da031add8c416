/*
 * Forwards the handle's calls to the shared TweenCore, so every copy of a handle acts on the same
 * tween. An empty handle ignores setters and reads as inactive with zero times.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenCore.h"

namespace engine {

namespace {
// Target() returns a reference, so an empty handle needs an object that outlives the call.
const TweenTarget kNoTarget;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto& c = core_) c->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Fixed once started, because Goto subtracts the delay from the position and a change would
  // shift the playing tween. Negative values become 0.
  if (auto& c = core_; c && !c->Started()) c->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledRealTime) {
  if (auto& c = core_) c->realTime = unscaledRealTime;
  return *this;
}

Tween& Tween::SetTarget(const TweenTarget& target) {
  if (auto& c = core_) c->target = target;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto& c = core_) c->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto& c = core_) c->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto& c = core_) c->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::Play() {
  if (auto& c = core_) c->paused = false;
  return *this;
}

Tween& Tween::Pause() {
  // Only sets a flag that Goto does not read, so Complete still works on a paused tween.
  if (auto& c = core_) c->paused = true;
  return *this;
}

void Tween::Complete(bool withCallbacks) {
  if (auto& c = core_) c->CompleteNow(withCallbacks);
}

void Tween::Kill(bool complete) {
  auto& c = core_;
  if (!c) return;
  if (complete) c->CompleteNow(true);
  // Does nothing to the state if the tween has just completed, so IsComplete() stays true after
  // Kill(true).
  c->KillNow();
}

bool Tween::IsActive() const {
  auto& c = core_;
  return c && c->IsActive();
}

bool Tween::IsPlaying() const {
  auto& c = core_;
  return c && c->IsActive() && !c->paused;
}

// Stays true after the end, whereas a killed tween reads false.
bool Tween::IsComplete() const {
  auto& c = core_;
  return c && c->state == TweenCore::State::Completed;
}

float Tween::Elapsed() const {
  auto& c = core_;
  return c ? static_cast<float>(c->Elapsed()) : 0.0f;
}

float Tween::Duration() const {
  auto& c = core_;
  return c ? static_cast<float>(c->Duration()) : 0.0f;
}

const TweenTarget& Tween::Target() const {
  auto& c = core_;
  return c ? c->target : kNoTarget;
}

}  // namespace engine
