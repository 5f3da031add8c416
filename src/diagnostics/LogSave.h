#pragma once
// The captured log as it lives in memory and in the file GUICONFIG_LOG of the
// persistent data folder: compact JSON {"Logs":[…]}, oldest entry first. A new
// message is written in place over the closing "]}", so one capture costs the
// same however long the log is; the file is rewritten whole (atomically) only
// when it is new, not in the log's own exact form, or due for trimming.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "diagnostics/LogRecord.h"

namespace KIVExtensions::ConfigGUI {

class LogSave {
 public:
  static constexpr const char* fileName = "GUICONFIG_LOG";
  // Only the newest entries are kept in memory, so that the log and the
  // console's view of it stay small however long the game has been logging.
  static constexpr size_t MAX_LOGS = 5000;
  // Trimming the file takes a whole rewrite, so it is done in batches: the
  // file runs up to this many entries, and the capture after that rewrites it
  // with the newest MAX_LOGS.
  static constexpr size_t MAX_FILE_LOGS = MAX_LOGS + 500;

  // The log file in the persistent data folder.
  LogSave();
  // The log file in `folder` (tools and tests).
  explicit LogSave(std::string folder);

  const std::deque<Log>& Logs() const { return logs_; }
  std::string FilePath() const;
  // Each entry's JSON as the file holds it.
  const std::string& EntryJson(size_t index) const { return serialized_.at(index); }

  // The upload's outbox is this log: the entries before Sent() have been sent
  // (or were restored as sent), the rest wait, oldest first. The bound keeps
  // it right: dropping the oldest entry moves it with them, and an entry
  // dropped before it was sent is counted in DroppedUnsent().
  size_t Sent() const { return sent_; }
  void SetSent(size_t sent) { sent_ = std::min(sent, logs_.size()); }
  uint64_t DroppedUnsent() const { return droppedUnsent_; }
  // Entries of the file that come before those in memory (the file runs up
  // to MAX_FILE_LOGS); the outbox counts its cursor from the file's start.
  size_t FileOnlyEntries() const {
    return fileInStep_ && fileEntries_ > logs_.size() ? fileEntries_ - logs_.size() : 0;
  }

  // Appends, drops the oldest beyond MAX_LOGS, and saves: in place when the
  // file is in step, else (or when it is full) by a whole rewrite. A failed
  // write throws FileError; the entry stays in memory and the next save
  // rewrites the file whole.
  void Add(Log log);
  // Loads the newest MAX_LOGS entries of the file, if there is one. An empty
  // file is replaced by an empty log. A file that cannot be read as a log
  // (a crash or a full disk in the middle of an append leaves one) is moved
  // aside to GUICONFIG_LOG.corrupt (or .corrupt.2, ...: never overwriting an
  // earlier one), with a warning, and the log goes on with the entries before
  // the damage. A file that cannot be read at all is left as it is, and this
  // log is kept in memory only, never written over it. Never throws for any
  // file contents.
  void Restore();
  // Writes the whole log to the file, atomically (nothing while the file is
  // one Restore could not read).
  void SaveLog();
  // The most a log file may weigh: 5,500 entries of a long message and trace.
  static constexpr uint64_t MAX_FILE_BYTES = 64u << 20;
  // Whether the file holds exactly what this log last wrote or read, in its
  // own form and within MAX_FILE_LOGS, so that a capture can append in place.
  // Start-up rewrites the file only when it is not.
  bool FileInStep() const { return fileInStep_; }

  // The file's text for the entries in memory.
  std::string ToJson() const;
  // Reads the text of a log file. A missing "Logs" gives no entries. Throws
  // std::runtime_error naming `where`, the entry and the member at fault.
  static std::vector<Log> Parse(const std::string& text, const std::string& where);
  // The entries of a damaged log text that come before the damage, in order.
  static std::vector<Log> Salvage(const std::string& text);

 private:
  void Append(Log log, std::string json);
  // Writes the newest entry over the file's closing "]}".
  void AppendToFile();

  std::string folder_;
  std::deque<Log> logs_;
  // Each entry's JSON, made once when it is added: appends and rewrites use
  // it instead of serializing again.
  std::deque<std::string> serialized_;
  // The file as last written or read: its entries (the newest of them those in
  // memory) and its size, where the closing "]}" ends it.
  bool fileInStep_ = false;
  bool untouchable_ = false;  // the file could not be read: never written over
  size_t sent_ = 0;
  uint64_t droppedUnsent_ = 0;
  size_t fileEntries_ = 0;
  uint64_t fileBytes_ = 0;
};

}  // namespace KIVExtensions::ConfigGUI
