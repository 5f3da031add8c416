/*
 * Turns successive timestamps into bounded steps, remembering only the last one.
 */
#include "platform/time/FrameStep.h"

#include <algorithm>
#include <cmath>

namespace engine {

double FrameStep::Clamp(double seconds) {
  // std::clamp would let NaN through.
  if (!std::isfinite(seconds)) return 0;
  return std::clamp(seconds, 0.0, MAX_SECONDS);
}

double FrameStep::Next(double nowSeconds) {
  if (!started_) {
    started_ = true;
    last_ = nowSeconds;
    return FIRST_SECONDS;
  }
  const double step = Clamp(nowSeconds - last_);
  // Time cut off by the clamp is dropped, not carried over.
  last_ = nowSeconds;
  return step;
}

}  // namespace engine
