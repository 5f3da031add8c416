#pragma once
// Owns and drives the tweens of one engine: once per frame, after the
// routines, every tween made before this frame moves on by the frame's scaled
// time (or real time, when it asks for it). Tweens whose target is gone are
// killed first. Reach it through Engine::Service<TweenManager>(); Tweens is
// the usual way in.
#include <memory>
#include <vector>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTarget.h"

namespace engine {

class Engine;
class TweenCore;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Takes a new tween; it plays from the next frame.
  Tween Add(std::shared_ptr<TweenCore> core);
  Sequence NewSequence();

  void Step();

  int Kill(const TweenTarget& target, bool complete);
  int Complete(const TweenTarget& target, bool withCallbacks);
  int KillAll(bool complete);
  int CompleteAll(bool withCallbacks);
  bool IsTweening(const TweenTarget& target) const;
  int ActiveCount() const;

 private:
  template <class Fn>
  int ForEachRoot(const TweenTarget* target, Fn&& fn);

  Engine& engine_;
  int systemId_ = 0;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
