/*
 * Turns the chained building calls into positions on the SequenceCore behind the handle, which
 * keeps the timeline itself. An empty handle ignores the calls, and each returns *this so that the
 * chain goes on.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"

namespace engine {

namespace {

// The cast is unchecked: the handle must hold a SequenceCore or nothing.
SequenceCore* Timeline(const Sequence& s) { return static_cast<SequenceCore*>(s.Core().get()); }

void Take(SequenceCore* timeline, double at, const Tween& tween) {
  if (!timeline || !timeline->IsActive()) return;
  if (!timeline->Add(at, tween.Core()))
    Log::Error(
        "Sequence: a tween that has ended, already started, or plays in another "
        "sequence cannot be added; it was left out");
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  // With a timeline 1 s long, a 0.5 s tween without delay is placed at 1 and extends it to 1.5.
  if (auto* t = Timeline(*this)) Take(t, t->Duration(), tween);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* t = Timeline(*this)) Take(t, t->LastStart(), tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Take(Timeline(*this), atSeconds, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* t = Timeline(*this); t && seconds > 0) t->Extend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Leaves LastStart() alone, so a Join after a callback still lines up with the last added tween.
  if (auto* t = Timeline(*this)) t->AddCallback(t->Duration(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* t = Timeline(*this)) t->AddCallback(atSeconds, std::move(callback));
  return *this;
}

}  // namespace engine
