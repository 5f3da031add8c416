/*
 * Keeps a single due time, the earliest asked for since the last copy started.
 */
#include "platform/storage/SyncSchedule.h"

#include <algorithm>

namespace engine {

void SyncSchedule::Due(double at) { due_ = due_ ? std::min(*due_, at) : at; }

void SyncSchedule::Changed(Files::Change change, double now) {
  Due(change == Files::Change::Replaced ? now : now + appendDelay_);
}

bool SyncSchedule::Start(double now) {
  if (!loaded_ || running_ || !due_ || *due_ > now) return false;
  // Cleared at the start, so a change made during the copy sets a new one.
  due_.reset();
  running_ = true;
  ++started_;
  return true;
}

void SyncSchedule::Finished(bool ok, double now) {
  running_ = false;
  if (!ok) Due(now + appendDelay_);
}

}  // namespace engine
