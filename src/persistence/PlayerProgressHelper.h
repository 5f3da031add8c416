#pragma once
// The progress file "kivpp" in the persistent data folder: one line of Base64
// of the record's UTF-8 JSON (keys in declaration order, appQuitDateTime left
// out), written atomically. The player's data is never destroyed:
// - a file that can be read but not used is moved aside ("kivpp.corrupt",
//   ".corrupt.2", ...) with a warning and play goes on with a fresh record;
// - a file that cannot be read at all (permission denied, an I/O error), or not
//   moved aside, is left as it is: play goes on with a fresh record in memory
//   that is never saved over it in this run;
// - a snapshot that cannot be read costs only the snapshot: the record's other
//   fields are kept, with a warning.
#include <functional>
#include <string>

#include "persistence/PlayerProgress.h"

class PlayerProgressHelper {
 public:
  static constexpr const char* FILE_NAME = "kivpp";
  // Far above any real record (a full 64 x 64 snapshot is under 1 MiB).
  static constexpr uint64_t MAX_FILE_BYTES = 8 << 20;

  // The data folder (fixed by main at start-up) + "/kivpp".
  static std::string SaveFilePath();
  // The record in the file; a fresh one when there is no usable file (written
  // at once unless the file could not be read or set aside). Never throws.
  static PlayerProgress ReadPlayerProgress();
  // Writes the record; nothing for a missing record, or while the file is one
  // this run could not read. A failed write throws engine::FileError.
  static void SavePlayerProgress(const PlayerProgress* progress);
  static void SavePlayerProgress(const PlayerProgress& progress) { SavePlayerProgress(&progress); }

  // The record in the file without touching it (no fresh write, nothing moved
  // aside): a fresh record for a missing or empty file; false with `problem`
  // for a file that cannot be read or used.
  static bool PeekPlayerProgress(PlayerProgress& out, std::string& problem);
  // Changes only what `change` changes in the record as the file holds it, and
  // writes that back: for what must outlast this level even if it is lost
  // (a loss does not write the record, so the next start would not know).
  // False with `problem` when the file cannot be read, used or written.
  static bool UpdateFile(const std::function<void(PlayerProgress&)>& change, std::string& problem);
  // The progress file as a ProgressCode; false with `problem` when the file
  // cannot be read or used.
  static bool ExportCode(std::string& code, std::string& problem);
  // Lays the code over the record in the file and writes it (atomically): the
  // next load of the game plays on the imported progress. False with `problem`,
  // and the file as it was, for a bad code, a file that cannot be read or used,
  // or a failed write.
  static bool ImportCode(const std::string& code, std::string& problem);

  // The record as compact JSON.
  static std::string ToJson(const PlayerProgress& progress);
  // Reads JSON written by ToJson; absent keys keep the fresh-record values.
  // False with `problem` naming the field for a wrong type or a value the game
  // cannot use. A snapshot that cannot be read is left out (IsLevelSaved
  // false) and named in `snapshotProblem`; the rest of the record is kept.
  // Never throws for any text.
  static bool FromJson(const std::string& text, PlayerProgress& out, std::string& problem,
                       std::string* snapshotProblem = nullptr);
  // The file's text (line breaks at its end already dropped) to a record:
  // Base64, then UTF-8, then FromJson. Never throws for any text.
  static bool Decode(const std::string& text, PlayerProgress& out, std::string& problem,
                     std::string* snapshotProblem = nullptr);
};
