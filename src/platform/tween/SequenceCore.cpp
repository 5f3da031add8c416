/*
 * Plays a list of tweens and callbacks sorted by position. Add and AddCallback place items and
 * stretch the length; Show turns the sequence's clock into a point on the timeline and brings the
 * items up to that point in order. Killing or releasing the sequence passes on to its tweens.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>

namespace engine {

namespace {
// Lets an item a rounding error ahead of the current point count as reached.
constexpr double kAtEpsilon = 1e-6;
}

// Tweens that have already ended are skipped, so losing their targets no longer matters.
bool SequenceCore::TargetsAlive() const {
  if (!target.IsAlive()) return false;
  for (const Item& item : items_)
    if (item.tween && item.tween->IsActive() && !item.tween->TargetsAlive()) return false;
  return true;
}

void SequenceCore::Insert(Item item) {
  // After every item at the same position, so equal positions keep their order.
  auto it = std::upper_bound(items_.begin(), items_.end(), item.at,
                             [](double at, const Item& other) { return at < other.at; });
  items_.insert(it, std::move(item));
}

bool SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
  if (!tween || tween.get() == this || tween->parent || tween->Started() || !tween->IsActive())
    return false;
  // Claims the tween: a set parent makes any later Add refuse it.
  tween->parent = this;
  at = std::max(0.0, at);
  lastStart_ = at;
  // A tween that ends inside the timeline leaves the length alone: at 1 with a span of 0.5, a
  // length of 2 stays 2.
  length_ = std::max(length_, at + tween->Span());
  Item item;
  item.at = at;
  item.tween = std::move(tween);
  Insert(std::move(item));
  return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
  Item item;
  item.at = std::max(0.0, at);
  item.callback = std::move(callback);
  length_ = std::max(length_, item.at);
  Insert(std::move(item));
}

void SequenceCore::Release() {
  TweenCore::Release();
  for (Item& item : items_) {
    if (item.tween) item.tween->Release();
    item.callback = nullptr;
  }
}

void SequenceCore::KillNow() {
  TweenCore::KillNow();
  for (Item& item : items_)
    if (item.tween) item.tween->KillNow();
}

void SequenceCore::Show(double local, bool atEnd, bool callbacks) {
  double point = length_;
  // The ease works on a fraction, then scales back to seconds: local 0.5 of length 2 under Linear
  // gives 0.25 * 2 = 0.5. A zero length skips the division.
  if (!atEnd && length_ > 0) point = EaseValue(ease, static_cast<float>(local / length_)) * length_;
  // The timeline only moves forward, even under an ease that swings back.
  point = std::max(point, shown_);
  shown_ = point;
  // By index: a callback may add to this sequence while it plays.
  for (size_t i = 0; i < items_.size(); ++i) {
    // Items are sorted, so the first one ahead ends the pass; at the end every item is visited.
    if (!atEnd && items_[i].at > point + kAtEpsilon) break;
    if (items_[i].tween) {
      TweenCore* tween = items_[i].tween.get();
      if (!tween->IsActive()) continue;
      if (!tween->TargetsAlive()) {
        KillNow();  // its callbacks would reach a destroyed object
        return;
      }
      if (atEnd)
        tween->CompleteNow(callbacks);
      else
        tween->Goto(point - items_[i].at, callbacks);
    } else if (!items_[i].fired) {
      // Marked before the call, so a nested pass does not run it again; with callbacks off it
      // counts as fired too.
      items_[i].fired = true;
      if (callbacks) Call(items_[i].callback);
    }
    if (!IsActive()) return;
  }
}

}  // namespace engine
