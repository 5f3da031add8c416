#pragma once
// The state shared by every kind of tween: settings, callbacks, the clock and
// the walk from the delay through the start to the end. Kinds override how
// they read their start values and how they show a point of their timeline.
// Handles (Tween, Sequence) point here; the TweenManager owns the cores.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace engine {

class TweenCore {
 public:
  enum class State { Waiting, Playing, Completed, Killed };

  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings.
  Ease ease = Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  bool realTime = false;
  bool paused = false;
  TweenTarget target;
  std::function<void()> onStart, onUpdate, onComplete;
  // The sequence this tween plays in, if any; it then follows that clock.
  TweenCore* parent = nullptr;
  int64_t createdFrame = 0;

  State state = State::Waiting;
  bool IsActive() const { return state == State::Waiting || state == State::Playing; }
  bool Started() const { return started_; }
  // Seconds since the tween was made, its delay included.
  double Position() const { return position_; }
  // Seconds played after the delay.
  double Elapsed() const { return elapsed_; }
  virtual double Duration() const { return duration; }
  double Span() const { return delay + Duration(); }

  // Moves forward to `position` seconds since creation (never backwards):
  // starts the tween when the delay is over, shows the new point, and
  // completes it at its end.
  void Goto(double position, bool callbacks);
  void Advance(double seconds) { Goto(position_ + seconds, true); }
  // Jumps to the end, a tween still in its delay too.
  void CompleteNow(bool callbacks);
  // Ends where it is, without callbacks.
  virtual void KillNow();
  // Lets go of the callbacks (and what they captured) of an ended tween.
  virtual void Release();
  // False once the target of this tween (or of any tween in a sequence) is gone.
  virtual bool TargetsAlive() const { return target.IsAlive(); }

 protected:
  // Reads the start values.
  virtual void Begin() {}
  // Shows the value at eased progress `eased` (0 at the start, 1 at the end).
  virtual void Apply(float /*eased*/) {}
  // Shows the point `local` seconds after the delay; `atEnd` on the last one.
  virtual void Show(double local, bool atEnd, bool callbacks);
  static void Call(const std::function<void()>& callback);

 private:
  bool started_ = false;
  double position_ = 0;
  double elapsed_ = 0;
};

}  // namespace engine
