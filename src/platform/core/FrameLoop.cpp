/*
 * Drives a loop to its end; ShutDown runs only after a successful SetUp.
 */
#include "platform/core/FrameLoop.h"

namespace engine {

bool RunToEnd(FrameLoop& loop, double stepSeconds, std::string* error) {
  if (!loop.SetUp(error)) return false;
  while (loop.Frame(stepSeconds)) {
  }
  loop.ShutDown();
  return true;
}

}  // namespace engine
