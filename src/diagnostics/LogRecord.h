#pragma once
// One captured message of the engine log, as the console shows it and the log
// file stores it. The type keeps the console's name for it, Log; the file is
// named for what it holds, apart from the engine's log (platform/core/Log.h).
#include <nlohmann/json.hpp>
#include <string>

#include "diagnostics/JsonDateTime.h"
#include "platform/core/Log.h"

namespace KIVExtensions::ConfigGUI {

struct Log {
  JsonDateTime Date;
  engine::LogType LogType = engine::LogType::Log;
  std::string LogString;   // the text without the stack trace
  std::string StackTrace;  // may be empty

  Log() = default;
  Log(engine::LogType logType, JsonDateTime date, std::string logString, std::string stackTrace);

  // Compact JSON, members in field order, the type as its number:
  // {"Date":{"value":N},"LogType":3,"LogString":"…","StackTrace":"…"}.
  // Bytes that are not UTF-8 become U+FFFD rather than failing the save.
  std::string ToJson() const;
  // Reads one entry; members that are missing keep their defaults. Throws
  // std::runtime_error naming `where` and the member for a wrong type or an
  // unknown log type.
  static Log FromJson(const nlohmann::json& entry, const std::string& where);

  bool operator==(const Log&) const = default;
};

}  // namespace KIVExtensions::ConfigGUI
