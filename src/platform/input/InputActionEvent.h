#pragma once
// A list of callbacks of one input action notification (started, performed
// or canceled). Subscribe by handle, or by receiver and member handler; a
// callback may unsubscribe anything while the list is being called. An
// exception from one callback is logged and the others still run.
#include <exception>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

template <class Context>
class InputActionEvent {
 public:
  using Callback = std::function<void(const Context&)>;

  int Subscribe(Callback callback) { return Add(std::move(callback), nullptr, {}); }
  bool Unsubscribe(int handle) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->handle == handle) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  // Identity is the receiver and the handler; subscribing twice calls twice,
  // and Unsubscribe removes the latest matching entry.
  template <class T>
  int Subscribe(T* receiver, void (T::*handler)(const Context&)) {
    return Add([receiver, handler](const Context& c) { (receiver->*handler)(c); }, receiver,
               HandlerKey(handler));
  }
  template <class T>
  bool Unsubscribe(T* receiver, void (T::*handler)(const Context&)) {
    std::string key = HandlerKey(handler);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->receiver == receiver && it->key == key) {
        entries_.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  // Removes every callback of a receiver.
  int UnsubscribeAll(const void* receiver) {
    int removed = 0;
    for (auto it = entries_.begin(); it != entries_.end();)
      if (it->receiver == receiver) {
        it = entries_.erase(it);
        ++removed;
      } else {
        ++it;
      }
    return removed;
  }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

  // Calls every callback subscribed when the call began and still subscribed.
  void Invoke(const Context& context) const {
    std::vector<int> handles;
    for (auto& e : entries_) handles.push_back(e.handle);
    for (int h : handles) {
      const Callback* cb = Find(h);
      if (!cb) continue;
      Callback copy = *cb;  // the entry may go away while it runs
      try {
        copy(context);
      } catch (const std::exception& error) {
        Log::Exception(error);
      }
    }
  }

 private:
  struct Entry {
    int handle;
    Callback callback;
    const void* receiver;
    std::string key;
  };
  template <class H>
  static std::string HandlerKey(H handler) {
    return std::string(typeid(H).name()) + ":" +
           std::string(reinterpret_cast<const char*>(&handler), sizeof handler);
  }
  int Add(Callback callback, const void* receiver, std::string key) {
    int handle = nextHandle_++;
    entries_.push_back(Entry{handle, std::move(callback), receiver, std::move(key)});
    return handle;
  }
  const Callback* Find(int handle) const {
    for (auto& e : entries_)
      if (e.handle == handle) return &e.callback;
    return nullptr;
  }
  std::vector<Entry> entries_;
  int nextHandle_ = 1;
};

}  // namespace engine
