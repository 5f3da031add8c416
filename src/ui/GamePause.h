#pragma once
// Holds the game still while a panel is open over it: scaled time stops, so
// nothing marches, no routine or tween of the board advances and no timer
// runs out, and taps do not reach the board. Holders nest (the pause menu
// opening the settings); the time scale comes back when the last lets go.
// Per engine, so a test's engine never inherits another's pause.
class GamePause {
 public:
  static void Hold(const void* holder);
  static void Release(const void* holder);
  static bool IsPaused();
};
