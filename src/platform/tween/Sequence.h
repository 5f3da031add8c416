#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.
//
//   auto s = engine::Tweens::NewSequence();
//   s.Append(engine::Tweens::Move(t, a, 1)).Join(engine::Tweens::Rotate(t, q, 0.1f));
//   s.AppendInterval(0.2f).AppendCallback([this] { Done(); });
//
// Appended tweens stop playing on their own and follow the sequence's clock;
// each reads its start values when the timeline reaches it, so consecutive
// moves chain. The sequence's own ease (Linear by default) maps its clock over
// the whole timeline. A sequence dies with the target of any of its tweens.
#include <functional>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

  // At the current end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start of the previously appended (or joined, or inserted) tween.
  Sequence& Join(const Tween& tween);
  // At `atSeconds` from the start of the timeline.
  Sequence& Insert(float atSeconds, const Tween& tween);
  // Extends the timeline by an empty pause.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace engine
