#pragma once
// A list of listeners that a control calls when something happens to it
// (a click, a new value, the end of an edit). Listeners are removed by the id
// AddListener returned, or all at once by the receiver they were added for.
// An exception escaping one listener is logged and the others still run; a
// listener may add or remove listeners, or destroy the control, while called.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Log.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener, const void* receiver = nullptr) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->receiver = receiver;
    entry->fn = std::move(listener);
    entries_.push_back(entry);
    return entry->id;
  }
  void RemoveListener(int id) {
    Remove([id](const Entry& e) { return e.id == id; });
  }
  // Every listener added with this receiver.
  void RemoveListeners(const void* receiver) {
    if (!receiver) return;
    Remove([receiver](const Entry& e) { return e.receiver == receiver; });
  }
  void RemoveAllListeners() {
    Remove([](const Entry&) { return true; });
  }
  int ListenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) {
    // A copy: the event itself may be destroyed by a listener.
    auto snapshot = entries_;
    for (auto& entry : snapshot) {
      if (entry->removed) continue;
      Log::Guard([&] { entry->fn(args...); });
    }
  }

 private:
  struct Entry {
    int id = 0;
    const void* receiver = nullptr;
    Listener fn;
    bool removed = false;
  };
  template <class Pred>
  void Remove(Pred pred) {
    std::vector<std::shared_ptr<Entry>> kept;
    for (auto& e : entries_) {
      if (pred(*e)) {
        e->removed = true;
      } else {
        kept.push_back(e);
      }
    }
    entries_ = std::move(kept);
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine::ui
