#include "diagnostics/LogSave.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace KIVExtensions::ConfigGUI {

namespace {

constexpr const char* kHead = "{\"Logs\":[";
constexpr const char* kTail = "]}";

// The first free name beside the file: GUICONFIG_LOG.corrupt, then .corrupt.2, ...
std::string CorruptPath(const std::string& path) {
  std::string aside = path + ".corrupt";
  for (int n = 2; engine::Files::Exists(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
  return aside;
}

}  // namespace

LogSave::LogSave() : LogSave(engine::Paths::PersistentDataPath()) {}

LogSave::LogSave(std::string folder) : folder_(std::move(folder)) {}

std::string LogSave::FilePath() const { return engine::Paths::Join(folder_, fileName); }

void LogSave::Append(Log log) {
  serialized_.push_back(log.ToJson());
  logs_.push_back(std::move(log));
  while (logs_.size() > MAX_LOGS) {
    logs_.pop_front();
    serialized_.pop_front();
  }
}

void LogSave::Add(Log log) {
  Append(std::move(log));
  SaveLog();
}

std::string LogSave::ToJson() const {
  size_t size = 16;
  for (const auto& entry : serialized_) size += entry.size() + 1;
  std::string out;
  out.reserve(size);
  out += kHead;
  for (size_t i = 0; i < serialized_.size(); ++i) {
    if (i) out += ',';
    out += serialized_[i];
  }
  out += kTail;
  return out;
}

void LogSave::SaveLog() const { engine::Files::WriteAllText(FilePath(), ToJson()); }

std::vector<Log> LogSave::Parse(const std::string& text, const std::string& where) {
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // tolerate a byte-order mark
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(body);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(where + ": not valid JSON (" + e.what() + ")");
  }
  if (!root.is_object()) throw std::runtime_error(where + ": expected an object with \"Logs\"");
  std::vector<Log> logs;
  auto it = root.find("Logs");
  if (it == root.end()) return logs;
  if (!it->is_array()) throw std::runtime_error(where + ": \"Logs\" must be a list");
  logs.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i)
    logs.push_back(Log::FromJson((*it)[i], where + ": Logs[" + std::to_string(i) + "]"));
  return logs;
}

void LogSave::Restore() {
  const std::string path = FilePath();
  if (!engine::Files::IsFile(path)) return;
  std::string text = engine::Files::ReadAllText(path);
  if (text.empty()) {
    SaveLog();
    return;
  }
  std::vector<Log> restored;
  try {
    restored = Parse(text, path);
  } catch (const std::runtime_error& e) {
    // Keep the unreadable file for a person to look at; the game logs on afresh.
    std::string aside = CorruptPath(path);
    engine::Files::Move(path, aside);
    engine::Log::Warning(std::string("The stored log could not be read and was moved to '") + aside +
                         "'; starting an empty log. " + e.what());
    return;
  }
  logs_.clear();
  serialized_.clear();
  size_t first = restored.size() > MAX_LOGS ? restored.size() - MAX_LOGS : 0;
  for (size_t i = first; i < restored.size(); ++i) Append(std::move(restored[i]));
}

}  // namespace KIVExtensions::ConfigGUI
