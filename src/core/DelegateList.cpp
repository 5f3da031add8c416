/*
 * Drops and rebuilds the sorted snapshot that broadcasts walk. Dropping deletes it only when
 * nobody uses it; otherwise it is marked stale and the last Release frees it.
 */
#include "core/DelegateList.h"

#include <algorithm>

void DelegateList::Invalidate() {
  if (!current_) return;
  if (current_->users == 0) {
    delete current_;
  } else {
    current_->stale = true;
  }
  current_ = nullptr;
}

void DelegateList::Rebuild() {
  auto* snapshot = new Snapshot();
  snapshot->items = Delegates;
  // Stable: equal priorities keep the order in which they subscribed.
  std::stable_sort(
      snapshot->items.begin(), snapshot->items.end(),
      [](const InternalDelegate& a, const InternalDelegate& b) { return a.Priority < b.Priority; });
  current_ = snapshot;
}
