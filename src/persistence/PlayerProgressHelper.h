#pragma once
// The progress file "kivpp" in the persistent data folder: one line of Base64
// of the record's UTF-8 JSON (keys in declaration order, appQuitDateTime left
// out), written atomically. A file that cannot be used is moved aside to
// "kivpp.corrupt" with a warning and play goes on with a fresh record, so the
// player's data is never destroyed.
#include <string>

#include "persistence/PlayerProgress.h"

class PlayerProgressHelper {
 public:
  static constexpr const char* FILE_NAME = "kivpp";
  static constexpr const char* CORRUPT_SUFFIX = ".corrupt";

  // The data folder (fixed by main at start-up) + "/kivpp".
  static std::string SaveFilePath();
  // The record in the file; a fresh one (written at once) when there is no
  // usable file. File system failures throw engine::FileError.
  static PlayerProgress ReadPlayerProgress();
  // Writes the record; nothing for a missing record.
  static void SavePlayerProgress(const PlayerProgress* progress);
  static void SavePlayerProgress(const PlayerProgress& progress) { SavePlayerProgress(&progress); }

  // The record as compact JSON.
  static std::string ToJson(const PlayerProgress& progress);
  // Reads JSON written by ToJson; absent keys keep the fresh-record values.
  // False with `problem` naming the field for a wrong type or a value the game
  // cannot use.
  static bool FromJson(const std::string& text, PlayerProgress& out, std::string& problem);
};
