#pragma once
// How the tutorials' pointing hand pulses: down to SMALL and back up over TIME
// seconds each way, linearly, until the hint ends.
struct HandPulse {
  static constexpr float SMALL = 0.8f;
  static constexpr float TIME = 0.4f;
};
