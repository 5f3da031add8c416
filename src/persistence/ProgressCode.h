#pragma once
// The progress as a short text code a player can copy out of one browser or
// device and paste into another (storage gets evicted; phones get replaced):
//
//   TF1-<URL-safe Base64 without padding of the payload and its CRC-32>
//
// The payload holds what a player would miss: levels won, levels done, the
// tutorial flags, coins, finished tutorials and the settings' switches
// (music, sound effects, vibration, colour-blind shapes), then, when there are
// any, the best stars of each level won and the first-time cards seen. Each
// name is written as how much it shares with the one before (the levels in
// order of name), so a level's stars cost about three bytes. A code made
// before the stars existed ends after the finished tutorials and still
// imports, with no stars and no card seen. The snapshot of an interrupted
// level is left out (the level restarts). Decoding checks everything (prefix,
// alphabet, checksum, version, every value's range, nothing left over) and
// gives a record only when all of it holds: coins and finished tutorials are
// never negative, no more levels are done than won (what the game itself
// keeps to), stars are 1 to 3, and no name is empty, repeated or out of order.
#include <optional>
#include <string>
#include <string_view>

#include "persistence/PlayerProgress.h"

class ProgressCode {
 public:
  static constexpr const char* PREFIX = "TF1-";

  static std::string Encode(const PlayerProgress& progress);
  // The fields carried by `code` laid over `base` (appQuitTime kept, the
  // snapshot dropped); nullopt and `problem` saying what is wrong otherwise.
  // White space around the code (a sloppy copy) is ignored.
  static std::optional<PlayerProgress> Decode(std::string_view code, const PlayerProgress& base,
                                              std::string& problem);
  // The code of any payload bytes: prefix, then the bytes and their CRC-32 in
  // URL-safe Base64. Encode seals the record's payload; tests seal their own.
  static std::string Seal(std::string_view payload);
};
