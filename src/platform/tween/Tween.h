#pragma once
// A handle to a running tween, sequence or delayed call. Handles are cheap to
// copy; once the tween has completed or been killed every call is a no-op and
// IsActive() reads false. An ended tween drops its callbacks, so a handle
// keeps no captured state alive.
//
//   engine::Tweens::Move(transform, target, 0.5f).SetEase(engine::Ease::Linear)
//       .OnComplete([this] { Arrived(); });
//
// A new tween plays on its own from the frame after it was made, on scaled game
// time with OutQuad easing unless told otherwise.
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace engine {

class TweenCore;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // Seconds to wait before starting; start values are read when it starts.
  Tween& SetDelay(float seconds);
  // True: run on unscaled real time (not slowed or stopped by the time scale).
  Tween& SetUpdate(bool unscaledRealTime);
  // Kill(target) and Complete(target) find the tween by this target, and the
  // tween dies with it.
  Tween& SetTarget(const TweenTarget& target);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& Play();
  Tween& Pause();

  // Jumps to the end (a tween still in its delay too) and ends the tween;
  // OnComplete (and the callbacks of a sequence's timeline) run when asked.
  void Complete(bool withCallbacks = true);
  // Ends the tween where it is; with `complete` it first jumps to the end with
  // callbacks.
  void Kill(bool complete = false);

  // Neither completed nor killed (still waiting in its delay counts as active).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Reached its end (by playing or by Complete).
  bool IsComplete() const;
  // Seconds of the tween played so far, not counting the delay.
  float Elapsed() const;
  float Duration() const;
  const TweenTarget& Target() const;

  explicit operator bool() const { return IsActive(); }
  // The tween itself.
  const std::shared_ptr<TweenCore>& Core() const { return core_; }

 private:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
