#pragma once
// A component's bus listeners as one table. OnEnable adds every row and
// OnDisable removes the very same rows, so the two can never disagree:
//
//   // GridManager.h
//   static const ListenerSet<GridManager> LISTENERS;
//   // GridManager.cpp
//   constinit const ListenerSet<GridManager> GridManager::LISTENERS{
//       Listen<Message::StartTutorial, &GridManager::StartTutorial>(ListenerPriority::GRID),
//       Listen<Message::OnTap, &GridManager::FindNode>(ListenerPriority::GRID),
//   };
//   void GridManager::OnEnable() { LISTENERS.AddAll(this); }
//   void GridManager::OnDisable() { LISTENERS.RemoveAll(this); }
//
// Rows are added in table order, which is the order equal priorities run in.
// The table is built at compile time (constinit), so no static-initialisation
// order can leave a component without its listeners, and a row whose handler
// does not fit its message's line in core/Message.h does not compile.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <stdexcept>

#include "core/Message.h"
#include "core/Messenger.h"

template <class C>
struct ListenerRow {
  Message message;
  int32_t priority;
  void (*add)(C* receiver, int32_t priority);
  void (*remove)(C* receiver);
};

// One row: the member function `Handler` of the receiver listens to `M`.
// An overloaded handler is named with a cast:
//   Listen<Message::StartLevel,
//          static_cast<void (GridManager::*)(Level*)>(&GridManager::GenerateGrid)>(...)
template <Message M, auto Handler>
constexpr auto Listen(int32_t priority) {
  static_assert(std::is_member_function_pointer_v<decltype(Handler)>,
                "a listener row names a member function of its component");
  using C = typename messenger_detail::MemberTraits<decltype(Handler)>::Class;
  return ListenerRow<C>{
      M, priority, [](C* receiver, int32_t p) { Messenger::AddListener<M>(receiver, Handler, p); },
      [](C* receiver) { Messenger::RemoveListener<M>(receiver, Handler); }};
}

template <class C>
class ListenerSet {
 public:
  // More than any component needs; a longer table does not compile.
  static constexpr std::size_t MAX_ROWS = 16;

  constexpr ListenerSet(std::initializer_list<ListenerRow<C>> rows) : count_(rows.size()) {
    if (rows.size() > MAX_ROWS) throw std::length_error("a component listens to too many messages");
    std::copy(rows.begin(), rows.end(), rows_.begin());
  }

  // Adds every row in order. If one is refused, the rows added before it are
  // removed again before the failure goes on, so nothing is left behind.
  void AddAll(C* receiver) const {
    std::size_t added = 0;
    try {
      for (; added < count_; ++added) rows_[added].add(receiver, rows_[added].priority);
    } catch (...) {
      for (std::size_t i = 0; i < added; ++i) RemoveQuietly(receiver, rows_[i]);
      throw;
    }
  }

  // Removes every row, even after one of them is refused; the first refusal
  // goes on once all rows were tried.
  void RemoveAll(C* receiver) const {
    std::exception_ptr first;
    for (std::size_t i = 0; i < count_; ++i) {
      try {
        rows_[i].remove(receiver);
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    if (first) std::rethrow_exception(first);
  }

  const ListenerRow<C>* begin() const { return rows_.data(); }
  const ListenerRow<C>* end() const { return rows_.data() + count_; }
  std::size_t size() const { return count_; }

 private:
  static void RemoveQuietly(C* receiver, const ListenerRow<C>& row) {
    try {
      row.remove(receiver);
    } catch (...) {
    }
  }

  std::array<ListenerRow<C>, MAX_ROWS> rows_{};
  std::size_t count_ = 0;
};
