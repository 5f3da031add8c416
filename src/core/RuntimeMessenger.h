#pragma once
// The event bus with the message picked at run time. Components subscribe a
// member function with a priority and anyone broadcasts; every listener runs
// before Broadcast returns, lowest priority first, equal priorities in the
// order they subscribed. The game goes through Messenger (core/Messenger.h),
// whose messages are template arguments so that the compiler holds every
// listener and broadcast to the message's line in core/Message.h; this bus
// checks the same at run time and throws on a mismatch.
//
//   RuntimeMessenger::AddListener(Message::OnTap, this, &GridManager::FindNode, 0);
//   RuntimeMessenger::RemoveListener(Message::OnTap, this, &GridManager::FindNode);
//   RuntimeMessenger::Broadcast(Message::OnTap, enemy);
//   RuntimeMessenger::Broadcast<bool>(Message::OnCombo, combo, vikings, [&](bool won) { ... });
//   RuntimeMessenger::Broadcast(Message::Run, MessengerMode::REQUIRE_LISTENER);
//
// Every listener of one message has the same signature; arguments are compared
// after decay, so a listener taking `const GameData&` matches a broadcast of a
// GameData. Listeners take their arguments by value or by const reference.
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/InternalDelegate.h"
#include "core/Message.h"
#include "core/MessengerInternal.h"
#include "core/MessengerMode.h"

namespace messenger_detail {

template <class M>
struct MemberTraits;
#define TAPFORT_MEMBER_TRAITS(QUALIFIERS)              \
  template <class C, class R, class... P>              \
  struct MemberTraits<R (C::*)(P...) QUALIFIERS> {     \
    using Class = C;                                   \
    using Result = R;                                  \
    using Signature = R(std::decay_t<P>...);           \
    static constexpr std::size_t Arity = sizeof...(P); \
  };
TAPFORT_MEMBER_TRAITS()
TAPFORT_MEMBER_TRAITS(const)
TAPFORT_MEMBER_TRAITS(noexcept)
TAPFORT_MEMBER_TRAITS(const noexcept)
#undef TAPFORT_MEMBER_TRAITS

template <class F>
struct FreeTraits;
template <class R, class... P>
struct FreeTraits<R (*)(P...)> {
  using Result = R;
  using Signature = R(std::decay_t<P>...);
  static constexpr std::size_t Arity = sizeof...(P);
};
template <class R, class... P>
struct FreeTraits<R (*)(P...) noexcept> : FreeTraits<R (*)(P...)> {};

// A listener must be callable with the broadcaster's (const) arguments: a
// parameter taken by non-const reference could see another listener's edits.
template <class Sig, class Fn>
struct ConstCallable;
template <class R, class... D, class Fn>
struct ConstCallable<R(D...), Fn> {
  template <class... Target>
  static constexpr bool value = std::is_invocable_r_v<R, Fn, Target..., const D&...>;
};

template <class C, class M, class Sig>
struct MemberThunk;
template <class C, class M, class R, class... D>
struct MemberThunk<C, M, R(D...)> {
  static R Call(const InternalDelegate::Callable& c, const D&... args) {
    M handler;
    std::memcpy(&handler, c.handler.data(), sizeof(M));
    return (static_cast<C*>(c.target)->*handler)(args...);
  }
};

template <class Fn, class Sig>
struct FreeThunk;
template <class Fn, class R, class... D>
struct FreeThunk<Fn, R(D...)> {
  static R Call(const InternalDelegate::Callable& c, const D&... args) {
    Fn handler;
    std::memcpy(&handler, c.handler.data(), sizeof(Fn));
    return handler(args...);
  }
};

// Whether a broadcast's trailing argument is its mode.
template <class... A>
inline constexpr bool EndsWithMode = false;
template <class First, class... Rest>
inline constexpr bool EndsWithMode<First, Rest...> =
    sizeof...(Rest) == 0 ? std::is_same_v<std::decay_t<First>, MessengerMode>
                         : EndsWithMode<Rest...>;

// Stands for "any handler" in the identity of keyed free callables.
struct KeyedCallable {};

// A keyed listener needs one, non-template call operator to know its signature.
template <class F>
using CallOperator = decltype(&F::operator());

template <class T>
void StoreBits(InternalDelegate::Callable& c, const T& value) {
  static_assert(sizeof(T) <= sizeof(c.handler), "handler does not fit the listener's storage");
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(c.handler.data(), &value, sizeof(T));
}

template <class Obj, class M>
InternalDelegate::Callable MakeMember(Obj* receiver, M handler) {
  using Traits = MemberTraits<M>;
  using C = typename Traits::Class;
  static_assert(std::is_base_of_v<C, std::remove_cv_t<Obj>>, "the receiver has no such handler");
  static_assert(Traits::Arity <= 3, "a message carries at most three arguments");
  static_assert(ConstCallable<typename Traits::Signature, M>::template value<C*>,
                "listeners take their arguments by value or by const reference");
  C* self = const_cast<C*>(static_cast<const C*>(receiver));
  InternalDelegate::Callable c;
  c.identity = self;
  c.handlerType = &typeid(M);
  StoreBits(c, handler);
  c.target = self;
  c.invoke = reinterpret_cast<void (*)()>(&MemberThunk<C, M, typename Traits::Signature>::Call);
  return c;
}

template <class Fn>
InternalDelegate::Callable MakeFree(Fn handler) {
  using Traits = FreeTraits<Fn>;
  static_assert(Traits::Arity <= 3, "a message carries at most three arguments");
  static_assert(ConstCallable<typename Traits::Signature, Fn>::template value<>,
                "listeners take their arguments by value or by const reference");
  InternalDelegate::Callable c;
  c.handlerType = &typeid(Fn);
  StoreBits(c, handler);
  c.invoke = reinterpret_cast<void (*)()>(&FreeThunk<Fn, typename Traits::Signature>::Call);
  return c;
}

template <class Fn, class Sig>
struct KeyedThunk;
template <class Fn, class R, class... D>
struct KeyedThunk<Fn, R(D...)> {
  static R Call(const InternalDelegate::Callable& c, const D&... args) {
    return (*static_cast<Fn*>(c.target))(args...);
  }
};

template <class F>
InternalDelegate::Callable MakeKeyed(const void* key, F&& callable) {
  using Fn = std::decay_t<F>;
  using M = CallOperator<Fn>;
  using Traits = MemberTraits<M>;
  static_assert(Traits::Arity <= 3, "a message carries at most three arguments");
  static_assert(ConstCallable<typename Traits::Signature, M>::template value<Fn*>,
                "listeners take their arguments by value or by const reference");
  auto owned = std::make_shared<Fn>(std::forward<F>(callable));
  InternalDelegate::Callable c;
  c.identity = key;  // the key alone: a fresh lambda removes the old one
  c.handlerType = &typeid(KeyedCallable);
  c.target = owned.get();
  c.owned = std::move(owned);
  c.invoke = reinterpret_cast<void (*)()>(&KeyedThunk<Fn, typename Traits::Signature>::Call);
  return c;
}

}  // namespace messenger_detail

class RuntimeMessenger {
 public:
  // A member function of `receiver` (usually `this`).
  template <class Obj, class M>
  requires std::is_member_function_pointer_v<M>
  static void AddListener(Message eventType, Obj* receiver, M handler, int32_t priority = 0) {
    CheckReceiver(eventType, receiver, handler);
    MessengerInternal::AddListener(eventType,
                                   typeid(typename messenger_detail::MemberTraits<M>::Signature),
                                   messenger_detail::MakeMember(receiver, handler), priority);
  }
  template <class Obj, class M>
  requires std::is_member_function_pointer_v<M>
  static void RemoveListener(Message eventType, Obj* receiver, M handler) {
    MessengerInternal::RemoveListener(eventType,
                                      typeid(typename messenger_detail::MemberTraits<M>::Signature),
                                      messenger_detail::MakeMember(receiver, handler));
  }

  // A free function; it is its own identity.
  template <class R, class... P>
  static void AddListener(Message eventType, R (*handler)(P...), int32_t priority = 0) {
    if (!handler) ThrowNoHandler(eventType);
    MessengerInternal::AddListener(eventType, typeid(R(std::decay_t<P>...)),
                                   messenger_detail::MakeFree(handler), priority);
  }
  template <class R, class... P>
  static void RemoveListener(Message eventType, R (*handler)(P...)) {
    MessengerInternal::RemoveListener(eventType, typeid(R(std::decay_t<P>...)),
                                      messenger_detail::MakeFree(handler));
  }

  // Any callable (a lambda, for tools and tests) under an identity key of the
  // caller's choosing; remove it with the same key and a callable of the same
  // signature.
  template <class F>
  requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
           !std::is_pointer_v<std::decay_t<F>>) static void AddListener(Message eventType,
                                                                        const void* key,
                                                                        F&& callable,
                                                                        int32_t priority = 0) {
    using Sig = typename messenger_detail::MemberTraits<
        messenger_detail::CallOperator<std::decay_t<F>>>::Signature;
    MessengerInternal::AddListener(eventType, typeid(Sig),
                                   messenger_detail::MakeKeyed(key, std::forward<F>(callable)),
                                   priority);
  }
  template <class F>
  requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
           !std::is_pointer_v<std::decay_t<F>>) static void RemoveListener(Message eventType,
                                                                           const void* key,
                                                                           F&& /*callable*/) {
    using Sig = typename messenger_detail::MemberTraits<
        messenger_detail::CallOperator<std::decay_t<F>>>::Signature;
    InternalDelegate::Callable identity;
    identity.identity = key;
    identity.handlerType = &typeid(messenger_detail::KeyedCallable);
    MessengerInternal::RemoveListener(eventType, typeid(Sig), identity);
  }

  // Broadcast(eventType, args...[, mode]) calls plain listeners;
  // Broadcast<R>(eventType, args..., returnCall[, mode]) calls listeners that
  // return R and hands each result to returnCall right after its listener ran.
  template <class R = void, class... A>
  static void Broadcast(Message eventType, A&&... all) {
    auto args = std::forward_as_tuple(all...);
    constexpr std::size_t n = sizeof...(A);
    if constexpr (messenger_detail::EndsWithMode<A...>) {
      Split<R>(eventType, std::get<n - 1>(args), args, std::make_index_sequence<n - 1>{});
    } else {
      Split<R>(eventType, MessengerInternal::DEFAULT_MODE, args, std::make_index_sequence<n>{});
    }
  }

 private:
  struct NoResult {};

  template <class R, class Tuple, std::size_t... I>
  static void Split(Message eventType, MessengerMode mode, Tuple& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      static_assert(sizeof...(I) <= 3, "a message carries at most three arguments");
      NoResult none;
      MessengerInternal::Dispatch<void, NoResult, std::decay_t<std::tuple_element_t<I, Tuple>>...>(
          eventType, mode, none, std::get<I>(args)...);
    } else {
      static_assert(sizeof...(I) >= 1,
                    "a value-returning broadcast needs a result handler after its arguments");
      constexpr std::size_t last = sizeof...(I) - 1;
      SplitReturn<R>(eventType, mode, std::get<last>(args), args, std::make_index_sequence<last>{});
    }
  }

  template <class R, class F, class Tuple, std::size_t... I>
  static void SplitReturn(Message eventType, MessengerMode mode, F& returnCall, Tuple& args,
                          std::index_sequence<I...>) {
    static_assert(sizeof...(I) <= 3, "a message carries at most three arguments");
    static_assert(std::is_invocable_v<F&, R>, "the result handler must take the listeners' result");
    MessengerInternal::Dispatch<R, F, std::decay_t<std::tuple_element_t<I, Tuple>>...>(
        eventType, mode, returnCall, std::get<I>(args)...);
  }

  template <class Obj, class M>
  static void CheckReceiver(Message eventType, Obj* receiver, M handler) {
    if (!receiver)
      throw ListenerException(
          std::string("Attempting to add listener without a receiver for event type ") +
          MessageName(eventType));
    if (!handler) ThrowNoHandler(eventType);
  }
  [[noreturn]] static void ThrowNoHandler(Message eventType) {
    throw ListenerException(
        std::string("Attempting to add listener without a handler for event type ") +
        MessageName(eventType));
  }
};
