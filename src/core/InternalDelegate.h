#pragma once
// One registered listener of a message: the callable and its priority.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>

struct InternalDelegate {
  // A listener bound to its receiver. Identity is (receiver, handler): two
  // separately made callables for the same object and member function are the
  // same listener, which is what lets a component unsubscribe with a fresh one.
  struct Callable {
    // What the listener is: the receiver (or the caller's key for a free
    // callable), the kind of handler and the handler's own bits.
    const void* identity = nullptr;
    const std::type_info* handlerType = nullptr;
    std::array<unsigned char, 16> handler{};
    // How to call it: the object the handler runs on, and a thunk whose real
    // type is fixed by the signature of the message's listeners.
    void* target = nullptr;
    void (*invoke)() = nullptr;
    // Keeps a free callable alive for as long as any copy of the listener is.
    std::shared_ptr<void> owned;

    bool SameListener(const Callable& other) const {
      return identity == other.identity && handlerType && other.handlerType &&
             *handlerType == *other.handlerType &&
             std::memcmp(handler.data(), other.handler.data(), handler.size()) == 0;
    }
  };

  Callable Action;
  int32_t Priority = 0;
};
