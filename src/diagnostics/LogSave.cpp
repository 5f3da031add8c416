#include "diagnostics/LogSave.h"

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace KIVExtensions::ConfigGUI {

namespace {

constexpr const char* kHead = "{\"Logs\":[";
constexpr const char* kTail = "]}";

}  // namespace

LogSave::LogSave() : LogSave(engine::Paths::PersistentDataPath()) {}

LogSave::LogSave(std::string folder) : folder_(std::move(folder)) {}

std::string LogSave::FilePath() const { return engine::Paths::Join(folder_, fileName); }

void LogSave::Append(Log log, std::string json) {
  serialized_.push_back(std::move(json));
  logs_.push_back(std::move(log));
  while (logs_.size() > MAX_LOGS) {
    logs_.pop_front();
    serialized_.pop_front();
    if (sent_ > 0)
      --sent_;
    else
      ++droppedUnsent_;
  }
}

void LogSave::Add(Log log) {
  std::string json = log.ToJson();
  Append(std::move(log), std::move(json));
  // Someone else may have replaced, cut or removed the file since: then its
  // end is not where this log left it, and only a rewrite is safe.
  if (untouchable_) return;
  const std::string path = FilePath();
  bool inPlace = fileInStep_ && fileEntries_ < MAX_FILE_LOGS && engine::Files::IsFile(path) &&
                 engine::Files::Size(path) == fileBytes_;
  if (inPlace)
    AppendToFile();
  else
    SaveLog();
}

void LogSave::AppendToFile() {
  const std::string& entry = serialized_.back();
  std::string piece;
  piece.reserve(entry.size() + 3);
  if (fileEntries_) piece += ',';
  piece += entry;
  piece += kTail;
  // Out of step until the write is known whole: a torn one is rewritten next.
  fileInStep_ = false;
  const uint64_t tailSize = std::char_traits<char>::length(kTail);
  engine::Files::WriteAt(FilePath(), fileBytes_ - tailSize, piece);
  fileBytes_ += piece.size() - tailSize;
  ++fileEntries_;
  fileInStep_ = true;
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

void LogSave::SaveLog() {
  if (untouchable_) return;
  fileInStep_ = false;
  std::string text = ToJson();
  engine::Files::WriteAllText(FilePath(), text);
  fileEntries_ = serialized_.size();
  fileBytes_ = text.size();
  fileInStep_ = true;
}

std::vector<Log> LogSave::Parse(const std::string& text, const std::string& where) {
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // tolerate a byte-order mark
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number no type can hold (out_of_range).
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

std::vector<Log> LogSave::Salvage(const std::string& text) {
  std::vector<Log> kept;
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  // Each entry is an object two levels down ({"Logs":[{…},…]}): the parser
  // hands over every one it completed before the damage stopped it.
  bool stopped = false;
  auto entry = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (stopped) return false;
    if (depth == 2 && event == nlohmann::json::parse_event_t::object_end) {
      try {
        kept.push_back(Log::FromJson(parsed, ""));
      } catch (const std::exception&) {
        stopped = true;  // a bad entry: what follows it is not trusted either
      }
      return false;  // not kept in the parsed tree: the entries are taken here
    }
    return true;
  };
  // The callback keeps the entries; the parsed tree itself is empty and unused.
  [[maybe_unused]] const auto tree = nlohmann::json::parse(body, entry, false);
  return kept;
}

void LogSave::Restore() {
  fileInStep_ = false;
  untouchable_ = false;
  sent_ = 0;
  const std::string path = FilePath();
  std::string text;
  try {
    text = engine::Files::ReadAllText(path, MAX_FILE_BYTES);
  } catch (const engine::FileError& e) {
    if (e.Code() == ENOENT) return;
    if (e.Code() != EFBIG) {
      untouchable_ = true;
      engine::Log::Warning(std::string("The stored log cannot be read (") + e.what() +
                           "); it is left as it is and this run's log is kept in memory only");
      return;
    }
    text.clear();  // too large to read: set aside below, nothing salvaged
  }
  bool tooLarge = text.empty() && engine::Files::IsFile(path) && engine::Files::Size(path) > 0;
  if (text.empty() && !tooLarge) {
    SaveLog();
    return;
  }
  std::vector<Log> restored;
  try {
    if (tooLarge)
      throw std::runtime_error(path + ": larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    restored = Parse(text, path);
  } catch (const std::exception& e) {
    // Keep the damaged file for a person to look at; the game logs on with
    // the entries before the damage.
    restored = tooLarge ? std::vector<Log>() : Salvage(text);
    std::string aside;
    try {
      aside = engine::Files::MoveAside(path);
    } catch (const engine::FileError& moveError) {
      untouchable_ = true;
      engine::Log::Warning(std::string("The stored log could not be read (") + e.what() +
                           ") nor moved aside (" + moveError.what() +
                           "); it is left as it is and this run's log is kept in memory only");
      return;
    }
    logs_.clear();
    serialized_.clear();
    size_t first = restored.size() > MAX_LOGS ? restored.size() - MAX_LOGS : 0;
    for (size_t i = first; i < restored.size(); ++i) {
      std::string json = restored[i].ToJson();
      Append(std::move(restored[i]), std::move(json));
    }
    engine::Log::Warning(std::string("The stored log could not be read and was moved to '") +
                         aside + "'; the " + std::to_string(logs_.size()) +
                         " entries before the damage are kept. " + e.what());
    return;
  }
  logs_.clear();
  serialized_.clear();
  // Every entry is serialized again, even those beyond the bound: comparing
  // with the text tells whether the file is exactly in this log's form (no
  // spaces, escapes or byte-order mark of another writer), so that captures
  // can append to it as it stands.
  const std::string_view head = kHead, tail = kTail;
  bool exact = text.compare(0, head.size(), head) == 0;
  size_t at = head.size();
  size_t first = restored.size() > MAX_LOGS ? restored.size() - MAX_LOGS : 0;
  for (size_t i = 0; i < restored.size(); ++i) {
    std::string json = restored[i].ToJson();
    if (exact && i) exact = at < text.size() && text[at++] == ',';
    if (exact) {
      exact = text.compare(at, json.size(), json) == 0;
      at += json.size();
    }
    if (i >= first) Append(std::move(restored[i]), std::move(json));
  }
  exact = exact && text.compare(std::min(at, text.size()), std::string::npos, tail) == 0;
  if (exact && restored.size() <= MAX_FILE_LOGS) {
    fileInStep_ = true;
    fileEntries_ = restored.size();
    fileBytes_ = text.size();
  }
}

}  // namespace KIVExtensions::ConfigGUI
