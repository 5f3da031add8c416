#pragma once
// When to copy the files in memory to lasting storage (the browser keeps the
// data folder in memory and copies it to IndexedDB), one copy at a time:
//  - nothing before the first load from lasting storage has finished (a copy
//    started earlier would delete there what memory does not hold yet);
//  - a whole file replaced (a save's rename) is copied at once;
//  - appends (the log, analytics) within `appendDelay` seconds of the first
//    one not yet copied, so a burst of lines makes one copy;
//  - a flush (the page hidden or left) at once;
//  - changes made during a copy make one more copy after it; a failed copy is
//    tried again after `appendDelay`.
// Pure bookkeeping on times given by the caller, so it is tested without a browser.
#include <optional>

#include "platform/storage/Files.h"

namespace engine {

class SyncSchedule {
 public:
  explicit SyncSchedule(double appendDelaySeconds = 2.0) : appendDelay_(appendDelaySeconds) {}

  // The first load finished: copies may start from now on.
  void Loaded() { loaded_ = true; }
  bool IsLoaded() const { return loaded_; }
  void Changed(Files::Change change, double now);
  void Flush(double now) { Due(now); }

  // True when a copy should start now; it is then counted as running.
  bool Start(double now);
  // The running copy ended.
  void Finished(bool ok, double now);

  bool Running() const { return running_; }
  // A copy is due (now or later) or running.
  bool Pending() const { return running_ || due_.has_value(); }
  int CopiesStarted() const { return started_; }

 private:
  void Due(double at);

  double appendDelay_;
  bool loaded_ = false;
  bool running_ = false;
  std::optional<double> due_;
  int started_ = 0;
};

}  // namespace engine
