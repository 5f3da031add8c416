#pragma once
// Raised by the bus when a broadcast cannot be delivered: no listener where one
// is required, or listeners that take other arguments than the broadcaster sends.
#include <string>

#include "core/GameException.h"

class BroadcastException : public GameException {
 public:
  explicit BroadcastException(const std::string& message) : GameException(message) {}
};
