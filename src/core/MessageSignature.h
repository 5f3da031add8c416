#pragma once
// What each message's listeners take and return, from its line in
// TAPFORT_MESSAGES (core/Message.h), and the compile-time checks that hold a
// listener or a broadcast to it. A mismatch stops the build with the message's
// name and its line:
//
//   error: static assertion failed: this broadcast does not fit
//          Message::OnTap, whose listeners are void(Enemy* tapped)
//
// Types are compared after decay, as the bus compares them at run time: a
// listener taking `const GameData&` fits a line that says `GameData`.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/Message.h"
#include "platform/scene/Transform.h"
#include "types/GameState.h"

class Enemy;
class GameData;
class Level;

namespace message_detail {

template <class... T>
struct TypeList {};

template <class Signature>
struct SignatureOf;
template <class R, class... P>
struct SignatureOf<R(P...)> {
  using Result = R;
  // As the bus compares signatures: the result and the decayed parameters.
  using Decayed = R(std::decay_t<P>...);
  using Parameters = TypeList<std::decay_t<P>...>;
};

}  // namespace message_detail

template <Message M>
struct MessageSignature;

// Per message: Type (the line's function type), Result, Decayed, Parameters,
// CheckListener<decayed signature>() and CheckBroadcast<TypeList of decayed
// arguments, result handler>().
#define TAPFORT_MESSAGE_SIGNATURE(name, number, signature)                          \
  template <>                                                                       \
  struct MessageSignature<Message::name> : message_detail::SignatureOf<signature> { \
    using Type = signature;                                                         \
    template <class Listener>                                                       \
    static constexpr void CheckListener() {                                         \
      static_assert(std::is_same_v<Listener, Decayed>,                              \
                    "this listener does not fit Message::" #name                    \
                    ", whose listeners are " #signature);                           \
    }                                                                               \
    template <class Arguments, class ResultHandler>                                 \
    static constexpr void CheckBroadcast() {                                        \
      static_assert(std::is_same_v<Arguments, Parameters>,                          \
                    "this broadcast does not fit Message::" #name                   \
                    ", whose listeners are " #signature);                           \
      if constexpr (!std::is_void_v<Result>) {                                      \
        static_assert(std::is_invocable_v<ResultHandler&, Result>,                  \
                      "a broadcast of Message::" #name                              \
                      " ends with a handler of each "                               \
                      "listener's answer: " #signature);                            \
      }                                                                             \
    }                                                                               \
  };
TAPFORT_MESSAGES(TAPFORT_MESSAGE_SIGNATURE)
#undef TAPFORT_MESSAGE_SIGNATURE
