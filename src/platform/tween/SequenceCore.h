#pragma once
// The timeline behind a Sequence: tweens and callbacks at positions in
// seconds, shown in the order of their positions so that a tween starts from
// where the ones before it left its value.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  double Duration() const override { return length_; }
  bool TargetsAlive() const override;

  // False (nothing added) for a tween that already started or plays elsewhere.
  bool Add(double at, std::shared_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> callback);
  void Extend(double seconds) { length_ += seconds; }
  double LastStart() const { return lastStart_; }
  // Ends the sequence and every tween in it.
  void KillNow() override;
  void Release() override;

 protected:
  void Show(double local, bool atEnd, bool callbacks) override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  void Insert(Item item);

  std::vector<Item> items_;
  double length_ = 0;
  double lastStart_ = 0;
  double shown_ = 0;  // furthest point of the timeline shown so far
};

}  // namespace engine
