#pragma once
// The game's event bus. Components subscribe a member function with a
// priority and anyone broadcasts; every listener runs before Broadcast returns,
// lowest priority first, equal priorities in the order they subscribed.
//
//   Messenger::AddListener<Message::OnTap>(this, &GridManager::FindNode, ListenerPriority::GRID);
//   Messenger::RemoveListener<Message::OnTap>(this, &GridManager::FindNode);
//   Messenger::Broadcast<Message::OnTap>(enemy);
//   Messenger::Broadcast<Message::OnCombo>(comboCount, vikingCount, [&](bool won) { ... });
//   Messenger::Broadcast<Message::Run>(MessengerMode::REQUIRE_LISTENER);
//
// The message is a template argument, so a listener or a broadcast that does
// not fit the message's line in core/Message.h does not compile (see
// core/MessageSignature.h). Arguments are compared after decay and must be of
// the line's very types: a broadcast of StartLevel sends a Level*, not a
// nullptr. Listeners take their arguments by value or by const reference.
// Underneath is RuntimeMessenger, which checks the same again at run time.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/Message.h"
#include "core/MessageSignature.h"
#include "core/RuntimeMessenger.h"

namespace messenger_detail {

// The first N of a tuple's types, as a TypeList.
template <class Tuple, class Indices>
struct PrefixOf;
template <class Tuple, std::size_t... I>
struct PrefixOf<Tuple, std::index_sequence<I...>> {
  using Type = message_detail::TypeList<std::tuple_element_t<I, Tuple>...>;
};
template <class Tuple, std::size_t N>
using Prefix = typename PrefixOf<Tuple, std::make_index_sequence<N>>::Type;

// The I-th of a tuple's types if Present, else NoResultHandler.
struct NoResultHandler {};
template <bool Present, std::size_t I, class Tuple>
struct HandlerAt {
  using Type = NoResultHandler;
};
template <std::size_t I, class Tuple>
struct HandlerAt<true, I, Tuple> {
  using Type = std::tuple_element_t<I, Tuple>;
};

}  // namespace messenger_detail

class Messenger {
 public:
  // A member function of `receiver` (usually `this`).
  template <Message M, class Obj, class H>
  requires std::is_member_function_pointer_v<H>
  static void AddListener(Obj* receiver, H handler, int32_t priority = 0) {
    using Signature = typename messenger_detail::MemberTraits<H>::Signature;
    if constexpr (Fits<M, Signature>())
      RuntimeMessenger::AddListener(M, receiver, handler, priority);
  }
  template <Message M, class Obj, class H>
  requires std::is_member_function_pointer_v<H>
  static void RemoveListener(Obj* receiver, H handler) {
    using Signature = typename messenger_detail::MemberTraits<H>::Signature;
    if constexpr (Fits<M, Signature>()) RuntimeMessenger::RemoveListener(M, receiver, handler);
  }

  // A free function; it is its own identity.
  template <Message M, class R, class... P>
  static void AddListener(R (*handler)(P...), int32_t priority = 0) {
    if constexpr (Fits<M, R(std::decay_t<P>...)>())
      RuntimeMessenger::AddListener(M, handler, priority);
  }
  template <Message M, class R, class... P>
  static void RemoveListener(R (*handler)(P...)) {
    if constexpr (Fits<M, R(std::decay_t<P>...)>()) RuntimeMessenger::RemoveListener(M, handler);
  }

  // Any callable (a lambda, for tools and tests) under an identity key of the
  // caller's choosing; remove it with the same key and a callable of the same
  // signature.
  template <Message M, class F>
  requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
           !std::is_pointer_v<std::decay_t<F>>) static void AddListener(const void* key,
                                                                        F&& callable,
                                                                        int32_t priority = 0) {
    if constexpr (Fits<M, KeyedSignature<F>>())
      RuntimeMessenger::AddListener(M, key, std::forward<F>(callable), priority);
  }
  template <Message M, class F>
  requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
           !std::is_pointer_v<std::decay_t<F>>) static void RemoveListener(const void* key,
                                                                           F&& callable) {
    if constexpr (Fits<M, KeyedSignature<F>>())
      RuntimeMessenger::RemoveListener(M, key, std::forward<F>(callable));
  }

  // Broadcast<M>(args...[, mode]) for a message whose listeners return
  // nothing; Broadcast<M>(args..., resultHandler[, mode]) for one whose
  // listeners answer (OnCombo): each answer reaches resultHandler right after
  // its listener ran.
  template <Message M, class... A>
  static void Broadcast(A&&... all) {
    using Line = MessageSignature<M>;
    using Result = typename Line::Result;
    using Sent = std::tuple<std::decay_t<A>...>;
    constexpr std::size_t sent = sizeof...(A) - (messenger_detail::EndsWithMode<A...> ? 1 : 0);
    constexpr bool answers = !std::is_void_v<Result>;
    // The last argument is the result handler if it takes the listeners' result.
    constexpr bool anyArgument = sent > 0;
    constexpr std::size_t last = anyArgument ? sent - 1 : 0;
    using Last = typename messenger_detail::HandlerAt<(answers && anyArgument), last, Sent>::Type;
    constexpr bool hasHandler = answers && anyArgument && std::is_invocable_v<Last&, Result>;
    using Arguments = messenger_detail::Prefix<Sent, (hasHandler ? last : sent)>;
    using Handler = std::conditional_t<hasHandler, Last, messenger_detail::NoResultHandler>;
    Line::template CheckBroadcast<Arguments, Handler>();
    constexpr bool fits = std::is_same_v<Arguments, typename Line::Parameters> &&
                          (!answers || std::is_invocable_v<Handler&, Result>);
    if constexpr (fits) RuntimeMessenger::Broadcast<Result>(M, std::forward<A>(all)...);
  }

 private:
  template <class F>
  using KeyedSignature = typename messenger_detail::MemberTraits<
      messenger_detail::CallOperator<std::decay_t<F>>>::Signature;

  // Whether a listener of `Signature` (decayed) fits M; stops the build with
  // M's line when it does not.
  template <Message M, class Signature>
  static constexpr bool Fits() {
    MessageSignature<M>::template CheckListener<Signature>();
    return std::is_same_v<Signature, typename MessageSignature<M>::Decayed>;
  }
};
