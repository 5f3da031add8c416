/*
 * Rejects an empty action at once, in the caller, then starts a coroutine that waits and calls it.
 */
#include "util/ComponentExtensions.h"

#include <stdexcept>

engine::RoutineId ComponentExtensions::Invoke(engine::Component& me,
                                              std::function<void()> theDelegate, float time) {
  if (!theDelegate)
    throw std::invalid_argument("ComponentExtensions::Invoke needs an action to call");
  return me.StartRoutine(ExecuteAfterTime(std::move(theDelegate), time));
}

// The action is taken by value so that the coroutine keeps its own copy across the wait.
engine::Routine ComponentExtensions::ExecuteAfterTime(std::function<void()> theDelegate,
                                                      float delay) {
  co_await engine::WaitSeconds(delay);
  theDelegate();
}
