/*
 * Advances a list of coroutines, one pass per Resume call. Start stores the handle and runs the
 * first step; after that Ready decides from the wait left in the promise whether Step may run
 * again, and a false from Step leads to Finish, which frees the coroutine. Stop and StopAllOf only
 * mark an entry, because the routine may be the one now executing; Resume removes marked entries.
 */
#include "platform/time/RoutineScheduler.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace engine {

namespace {
// Absorbs rounding in the clock: a wait until 0.3 s ends at 0.29999995 s instead of one frame
// later.
constexpr double kClockEpsilon = 1e-7;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Routine routine, Component& owner) {
  Routine::Handle handle = routine.Release();
  if (!handle) return RoutineId();
  entries_.push_back(Entry{handle, Weak<Component>(&owner), &owner, std::make_shared<char>(0)});
  auto it = std::prev(entries_.end());
  // Taken before Step, since a routine that ends in its first step has its entry erased.
  RoutineId id(it->alive);
  const TimeState& time = Engine::Current().GetTime();
  if (!Step(*it, time)) Finish(it);
  return id;
}

bool RoutineScheduler::Step(Entry& entry, const TimeState& time) {
  // While set, StopAll marks this entry instead of destroying a coroutine that is still on the
  // call stack.
  entry.running = true;
  // Cleared so that the wait read below is not left over from the previous suspension.
  entry.handle.promise().wait = RoutineWait{};
  entry.handle.resume();
  entry.running = false;
  auto& promise = entry.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception("Unknown exception in a routine", Log::CaptureStackTrace());
    }
    return false;
  }
  if (entry.handle.done() || entry.stopped) return false;
  // A predicate that already holds lets the routine go on in the same frame.
  if (promise.wait.kind == RoutineWait::Kind::Until && promise.wait.predicate) {
    bool holds = false;
    Log::Guard([&] { holds = promise.wait.predicate(); });
    if (holds) return Step(entry, time);
  }
  return true;
}

// Timed waits need both the frame and the clock, so a wait whose time is already up still holds
// until w.frame. An Until wait without a predicate is ready at once.
bool RoutineScheduler::Ready(const Entry& entry, const TimeState& time) const {
  const RoutineWait& w = entry.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
    case RoutineWait::Kind::Frames:
      return time.frameCount >= w.frame;
    case RoutineWait::Kind::ScaledTime:
      return time.frameCount >= w.frame && time.time + kClockEpsilon >= w.until;
    case RoutineWait::Kind::RealTime:
      return time.frameCount >= w.frame && time.realtime + kClockEpsilon >= w.until;
    case RoutineWait::Kind::Until:
      return !w.predicate || w.predicate();
  }
  return true;
}

void RoutineScheduler::Finish(Entries::iterator it) {
  if (it->handle) it->handle.destroy();
  entries_.erase(it);
}

void RoutineScheduler::Resume(const TimeState& time) {
  size_t count = entries_.size();  // routines started during this pass wait for the next frame
  auto it = entries_.begin();
  for (size_t i = 0; i < count && it != entries_.end(); ++i) {
    // Moved on first, because Finish erases the list node and with it the iterator to that node.
    auto current = it++;
    if (current->stopped || !current->owner) {
      Finish(current);
      continue;
    }
    bool ready = false;
    Log::Guard([&] { ready = Ready(*current, time); });
    if (ready && !Step(*current, time)) {
      // `it` may have been stopped meanwhile, but entries are only erased here.
      Finish(current);
    }
  }
  // Drop routines stopped during the pass (never while they run).
  for (auto e = entries_.begin(); e != entries_.end();) {
    auto current = e++;
    if (current->stopped && !current->running) Finish(current);
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (!e.stopped && RoutineId(e.alive) == id) {
      e.stopped = true;
      e.alive.reset();
      return;
    }
  }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (auto& e : entries_) {
    if (e.ownerKey == &owner && !e.stopped) {
      e.stopped = true;
      e.alive.reset();
    }
  }
}

void RoutineScheduler::StopAll() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto current = it++;
    // A running entry is left to Step, which sees the mark once resume() returns and reports false
    // so that its caller finishes it.
    if (current->running) {
      current->stopped = true;
      current->alive.reset();
    } else {
      Finish(current);
    }
  }
}

}  // namespace engine
