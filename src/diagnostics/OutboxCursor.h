#pragma once
// Where the upload stands in the stored log, kept in the file
// GUICONFIG_LOG_SENT of the persistent data folder, so that the next start
// goes on from the first message never sent. It names an entry, not only a
// position: the file's oldest entries are dropped in batches by the log's
// bound, and a crash between that rewrite and this file's must not shift the
// cursor. So it holds the entry's place (counted from the log file's first
// entry) and the entry itself (its capture time and a check of its text):
// the first entry not sent, or, when every entry was sent, the newest.
// Compact JSON, written atomically:
//   {"At":12,"Next":{"Date":133485408000000000,"Check":1234567890123}}
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics/LogSave.h"

namespace KIVExtensions::ConfigGUI::Networking {

struct OutboxCursor {
  static constexpr const char* fileName = "GUICONFIG_LOG_SENT";
  static constexpr uint64_t MAX_FILE_BYTES = 4096;

  enum class Kind { Next, Last };
  Kind kind = Kind::Next;
  uint64_t at = 0;     // the entry's place in the log file
  int64_t date = 0;    // its Date
  uint64_t check = 0;  // FNV-1a of its JSON

  // Where `save` stands now; none for an empty log.
  static std::optional<OutboxCursor> Of(const LogSave& save);
  // How many of the entries of `save` this cursor marks as sent.
  size_t SentIn(const LogSave& save) const;

  std::string ToJson() const;
  // Throws std::runtime_error naming `where` for text that is not a cursor.
  static OutboxCursor Parse(const std::string& text, const std::string& where);
  static uint64_t Check(const std::string& entryJson);
};

}  // namespace KIVExtensions::ConfigGUI::Networking
