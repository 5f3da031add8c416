#pragma once
// The listeners of one message, in registration order, with the signature they
// all share. Broadcasts read a priority-sorted snapshot that is rebuilt only
// after the list changes; a snapshot in use by a running broadcast stays
// untouched until that broadcast lets go of it, so listeners can subscribe and
// unsubscribe while they are being called.
#include <typeinfo>
#include <vector>

#include "core/InternalDelegate.h"

class DelegateList {
 public:
  struct Snapshot {
    std::vector<InternalDelegate> items;
    int users = 0;       // broadcasts currently walking it
    bool stale = false;  // the list changed: free it when the last user leaves
  };

  explicit DelegateList(const std::type_info& type) : Type(&type) {}
  ~DelegateList() { Invalidate(); }
  DelegateList(const DelegateList&) = delete;
  DelegateList& operator=(const DelegateList&) = delete;

  const std::type_info* Type;
  std::vector<InternalDelegate> Delegates;

  // The sorted listeners, held until Release.
  Snapshot* Acquire() {
    if (!current_) Rebuild();
    ++current_->users;
    return current_;
  }
  static void Release(Snapshot* snapshot) {
    if (--snapshot->users == 0 && snapshot->stale) delete snapshot;
  }
  // Call after every change of Delegates.
  void Invalidate();

 private:
  void Rebuild();
  Snapshot* current_ = nullptr;
};
