#pragma once
// The bus's table and checks. Messenger and the run-time bus under it are the
// typed fronts; everything that stores, orders or refuses a listener happens
// here. Process-wide, main thread only, never locked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/BroadcastException.h"
#include "core/DelegateList.h"
#include "core/InternalDelegate.h"
#include "core/ListenerException.h"
#include "core/Message.h"
#include "core/MessengerMode.h"

class MessengerInternal {
 public:
  // Used by every broadcast that does not name a mode. Nothing in the game changes it.
  static inline MessengerMode DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;

  // A listener's thunk, as the broadcaster sees it.
  template <class R, class... D>
  using Invoker = R (*)(const InternalDelegate::Callable&, const D&...);

  // The ordered listeners of one broadcast; the snapshot stays alive (and
  // unchanged) while this is held, whatever the listeners do to the table.
  class InvocationList {
   public:
    InvocationList() = default;
    explicit InvocationList(DelegateList::Snapshot* snapshot) : snapshot_(snapshot) {}
    InvocationList(InvocationList&& other) noexcept : snapshot_(other.snapshot_) {
      other.snapshot_ = nullptr;
    }
    InvocationList(const InvocationList&) = delete;
    InvocationList& operator=(const InvocationList&) = delete;
    InvocationList& operator=(InvocationList&&) = delete;
    ~InvocationList() {
      if (snapshot_) DelegateList::Release(snapshot_);
    }
    const InternalDelegate* begin() const { return snapshot_ ? snapshot_->items.data() : nullptr; }
    const InternalDelegate* end() const {
      return snapshot_ ? begin() + snapshot_->items.size() : nullptr;
    }
    std::size_t size() const { return snapshot_ ? snapshot_->items.size() : 0; }

   private:
    DelegateList::Snapshot* snapshot_ = nullptr;
  };

  // Registers `action` under `eventType`; a listener already registered keeps
  // its place and priority.
  static void AddListener(Message eventType, const std::type_info& signature,
                          InternalDelegate::Callable action, int32_t priority);
  // Removes the first listener identical to `action`; an unknown one is ignored.
  static void RemoveListener(Message eventType, const std::type_info& signature,
                             const InternalDelegate::Callable& action);

  // Creates the entry on first use and refuses a listener of another signature.
  static void OnListenerAdding(Message eventType, const std::type_info& signature);
  // Refuses removal from a message without listeners or with another signature.
  static void OnListenerRemoving(Message eventType, const std::type_info& signature);
  // Drops the entry once its last listener has gone.
  static void OnListenerRemoved(Message eventType);
  static void OnBroadcasting(Message eventType, MessengerMode mode) {
    if (mode == MessengerMode::REQUIRE_LISTENER && !Find(eventType)) ThrowNoListener(eventType);
  }
  // The listeners in call order, checked against the broadcaster's signature.
  static InvocationList GetInvocationList(Message eventType, const std::type_info& signature) {
    DelegateList* list = Find(eventType);
    if (!list) return InvocationList();
    if (*list->Type != signature) throw CreateBroadcastSignatureException(eventType);
    return InvocationList(list->Acquire());
  }
  static BroadcastException CreateBroadcastSignatureException(Message eventType);

  // Calls every listener of `eventType` with `args`; for value-returning
  // listeners each result goes to `returnCall` before the next listener runs.
  template <class R, class F, class... D>
  static void Dispatch(Message eventType, MessengerMode mode, F& returnCall, const D&... args) {
    OnBroadcasting(eventType, mode);
    InvocationList list = GetInvocationList(eventType, typeid(R(D...)));
    for (const InternalDelegate& d : list) {
      auto call = reinterpret_cast<Invoker<R, D...>>(d.Action.invoke);
      if constexpr (std::is_void_v<R>) {
        call(d.Action, args...);
      } else {
        returnCall(call(d.Action, args...));
      }
    }
  }

  // Readable name of a signature type, e.g. "void(GameState, GameState)".
  static std::string SignatureName(const std::type_info& signature);

  // Queries for tools and tests.
  static bool HasEntry(Message eventType) { return Find(eventType) != nullptr; }
  static std::size_t ListenerCount(Message eventType);

  // Tests only: forgets every listener so that one test's subscribers cannot
  // leak into the next. The game never clears the table.
  static void ResetForTesting();

 private:
  static DelegateList* Find(Message eventType) {
    auto index = static_cast<std::size_t>(static_cast<uint32_t>(eventType));
    return index < kMessageCount ? table_[index] : nullptr;
  }
  [[noreturn]] static void ThrowNoListener(Message eventType);

  // Raw pointers on purpose: the table must outlive every static object that
  // might still unsubscribe while the process shuts down.
  static inline constinit std::array<DelegateList*, kMessageCount> table_{};
};
