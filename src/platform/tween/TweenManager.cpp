#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenCore.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  tweens_.reserve(256);
  systemId_ = engine_.AddFrameSystem(FrameStage::AfterRoutines, [this] { Step(); });
}

TweenManager::~TweenManager() {
  engine_.RemoveFrameSystem(systemId_);
  // Handles that outlive the engine read their tweens as ended.
  for (auto& t : tweens_) {
    t->KillNow();
    t->Release();
  }
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  core->createdFrame = engine_.GetTime().frameCount;
  tweens_.push_back(core);
  return Tween(std::move(core));
}

Sequence TweenManager::NewSequence() {
  auto core = std::make_shared<SequenceCore>();
  Add(core);
  return Sequence(std::move(core));
}

void TweenManager::Step() {
  const TimeState& time = engine_.GetTime();
  // Tweens made during this pass (by callbacks) wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* core = tweens_[i].get();
    if (!core->IsActive() || core->parent || core->createdFrame >= time.frameCount) continue;
    if (!core->TargetsAlive()) {
      core->KillNow();
      continue;
    }
    if (core->paused) continue;
    try {
      core->Advance(core->realTime ? time.unscaledDeltaTime : time.deltaTime);
    } catch (const std::exception& e) {
      // A getter or setter that throws ends its tween; the others go on.
      Log::Exception(e);
      core->KillNow();
    } catch (...) {
      Log::Exception("Unknown exception in a tween", Log::CaptureStackTrace());
      core->KillNow();
    }
  }
  // Ended tweens leave, and so do tweens a sequence has taken in.
  auto end =
      std::remove_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
        if (t->IsActive()) return t->parent != nullptr;
        t->Release();
        return true;
      });
  tweens_.erase(end, tweens_.end());
}

template <class Fn>
int TweenManager::ForEachRoot(const TweenTarget* target, Fn&& fn) {
  int n = 0;
  // Only the tweens there now: callbacks may make new ones as we go.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    std::shared_ptr<TweenCore> core = tweens_[i];
    if (!core->IsActive() || core->parent) continue;
    if (target && core->target.key != target->key) continue;
    if (!core->TargetsAlive()) {
      core->KillNow();  // never write to a target that is gone
      continue;
    }
    fn(*core);
    ++n;
  }
  return n;
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
  if (!target.IsSet()) return 0;
  return ForEachRoot(&target, [complete](TweenCore& core) {
    if (complete) core.CompleteNow(true);
    core.KillNow();
  });
}

int TweenManager::Complete(const TweenTarget& target, bool withCallbacks) {
  if (!target.IsSet()) return 0;
  return ForEachRoot(&target,
                     [withCallbacks](TweenCore& core) { core.CompleteNow(withCallbacks); });
}

int TweenManager::KillAll(bool complete) {
  return ForEachRoot(nullptr, [complete](TweenCore& core) {
    if (complete) core.CompleteNow(true);
    core.KillNow();
  });
}

int TweenManager::CompleteAll(bool withCallbacks) {
  return ForEachRoot(nullptr,
                     [withCallbacks](TweenCore& core) { core.CompleteNow(withCallbacks); });
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
  if (!target.IsSet()) return false;
  for (auto& t : tweens_)
    if (t->IsActive() && !t->parent && t->target.key == target.key) return true;
  return false;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (t->IsActive() && !t->parent) ++n;
  return n;
}

}  // namespace engine
