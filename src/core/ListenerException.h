#pragma once
// Raised by the bus when a listener cannot be added or removed: its signature
// differs from the message's, or the message has no listeners at all.
#include <string>

#include "core/GameException.h"

class ListenerException : public GameException {
 public:
  explicit ListenerException(const std::string& message) : GameException(message) {}
};
