#pragma once
// Runs timed routines: each frame, every routine whose wait is over resumes.
#include <list>
#include <memory>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace engine {

class Component;
struct TimeState;

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  // Runs the routine's first step at once; the owner keeps it alive.
  RoutineId Start(Routine routine, Component& owner);
  void Stop(RoutineId id);
  void StopAllOf(const Component& owner);
  void StopAll();
  // Resumes every routine whose wait is over.
  void Resume(const TimeState& time);
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Routine::Handle handle;
    Weak<Component> owner;
    const Component* ownerKey;
    std::shared_ptr<char> alive;
    bool running = false;  // inside resume(): destroy later
    bool stopped = false;
  };
  using Entries = std::list<Entry>;
  // Resumes one routine; false when it has finished (or failed).
  bool Step(Entry& entry, const TimeState& time);
  bool Ready(const Entry& entry, const TimeState& time) const;
  void Finish(Entries::iterator it);

  Entries entries_;
  const TimeState* clock_ = nullptr;
};

}  // namespace engine
