#pragma once
// Whether a broadcast insists that someone is listening.
#include <cstdint>

enum class MessengerMode : int32_t {
  DONT_REQUIRE_LISTENER = 0,
  REQUIRE_LISTENER = 1,
};
