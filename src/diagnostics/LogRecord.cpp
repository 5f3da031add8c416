/*
 * Converts a captured message to compact JSON and back. ToJson fixes spacing and member order,
 * because LogSave compares a stored file with this text byte for byte before appending to it.
 * FromJson checks each member's type before reading it and throws at the first bad one, with its
 * path in the message.
 */
#include "diagnostics/LogRecord.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace KIVExtensions::ConfigGUI {

namespace {

std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

}  // namespace

Log::Log(engine::LogType logType, JsonDateTime date, std::string logString, std::string stackTrace)
    : Date(date),
      LogType(logType),
      LogString(std::move(logString)),
      StackTrace(std::move(stackTrace)) {}

std::string Log::ToJson() const {
  std::string out;
  out.reserve(64 + LogString.size() + StackTrace.size());
  // Written by hand because a nlohmann::json object sorts its keys, which would put LogString
  // before LogType.
  out += "{\"Date\":{\"value\":";
  out += std::to_string(Date.value);
  out += "},\"LogType\":";
  out += std::to_string(static_cast<int>(LogType));
  out += ",\"LogString\":";
  out += Quoted(LogString);
  out += ",\"StackTrace\":";
  out += Quoted(StackTrace);
  out += '}';
  return out;
}

Log Log::FromJson(const nlohmann::json& entry, const std::string& where) {
  if (!entry.is_object()) Fail(where, "expected an object");
  Log log;
  if (auto it = entry.find("Date"); it != entry.end()) {
    if (!it->is_object()) Fail(where + ".Date", "expected an object with \"value\"");
    if (auto v = it->find("value"); v != it->end()) {
      // Unsigned values past INT64_MAX are refused, as 9223372036854775808 would turn negative in
      // get<int64_t>; 1.0 is a float and fails too.
      if (!v->is_number_integer() ||
          (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)))
        Fail(where + ".Date.value", "expected an integer");
      log.Date = JsonDateTime(v->get<int64_t>());
    }
  }
  if (auto it = entry.find("LogType"); it != entry.end()) {
    if (!it->is_number_integer()) Fail(where + ".LogType", "expected an integer 0-4");
    auto type = it->get<int64_t>();
    // Tested as 64 bits before the cast, so 4294967296 cannot narrow to 0 and pass.
    if (type < 0 || type > 4)
      Fail(where + ".LogType", "log type " + std::to_string(type) + " is not one of 0-4");
    log.LogType = static_cast<engine::LogType>(type);
  }
  if (auto it = entry.find("LogString"); it != entry.end()) {
    if (!it->is_string()) Fail(where + ".LogString", "expected a string");
    log.LogString = it->get<std::string>();
  }
  if (auto it = entry.find("StackTrace"); it != entry.end()) {
    if (!it->is_string()) Fail(where + ".StackTrace", "expected a string");
    log.StackTrace = it->get<std::string>();
  }
  return log;
}

}  // namespace KIVExtensions::ConfigGUI
