#pragma once
// The captured log as it lives in memory and in the file GUICONFIG_LOG of the
// persistent data folder: compact JSON {"Logs":[…]}, oldest entry first,
// rewritten whole after every message.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "diagnostics/Log.h"

namespace KIVExtensions::ConfigGUI {

class LogSave {
 public:
  static constexpr const char* fileName = "GUICONFIG_LOG";
  // Only the newest entries are kept, so that one capture (which rewrites the
  // whole file) stays cheap however long the game has been logging.
  static constexpr size_t MAX_LOGS = 5000;

  // The log file in the persistent data folder.
  LogSave();
  // The log file in `folder` (tools and tests).
  explicit LogSave(std::string folder);

  const std::deque<Log>& Logs() const { return logs_; }
  std::string FilePath() const;

  // Appends, drops the oldest beyond MAX_LOGS, and saves.
  void Add(Log log);
  // Loads the entries of the file, if there is one. An empty file is replaced
  // by an empty log. A file that cannot be read as a log is moved aside to
  // GUICONFIG_LOG.corrupt (never overwriting an earlier one), with a warning,
  // and the log starts empty.
  void Restore();
  // Writes the whole log to the file, atomically.
  void SaveLog() const;

  // The file's text for the entries in memory.
  std::string ToJson() const;
  // Reads the text of a log file. A missing "Logs" gives no entries. Throws
  // std::runtime_error naming `where`, the entry and the member at fault.
  static std::vector<Log> Parse(const std::string& text, const std::string& where);

 private:
  void Append(Log log);

  std::string folder_;
  std::deque<Log> logs_;
  // Each entry's JSON, made once when it is added: saving joins them instead
  // of serializing the whole log again.
  std::deque<std::string> serialized_;
};

}  // namespace KIVExtensions::ConfigGUI
