/*
 * Keeps the settings as one JSON object in memory, tied to the path they were read from. Every
 * read or change goes through Loaded(), which compares that path with the current one and reads
 * the file again when they differ. Setters touch memory only; Save() writes the whole object. The
 * state is shared by the process and has no lock.
 */
#include "platform/storage/Preferences.h"

#include <cerrno>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {

struct PrefsState {
  std::string loadedFrom;    // the file the values came from; empty: not loaded
  bool untouchable = false;  // that file could not be read: never saved over
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Puts an unreadable file aside, so that a bad edit costs nothing but the settings.
void SetAside(const std::string& path, const std::string& problem) {
  try {
    std::string aside = Files::MoveAside(path);
    Log::Warning("Player prefs '" + path + "' " + problem + "; moved to '" + aside +
                 "', starting empty");
  } catch (const FileError& e) {
    // The file is still in place, so a later Save would overwrite it; the flag prevents that.
    State().untouchable = true;
    Log::Warning("Player prefs '" + path + "' " + problem +
                 "; starting empty and leaving it as it is (" + e.what() + ")");
  }
}

PrefsState& Loaded() {
  PrefsState& s = State();
  std::string path = Preferences::FilePath();
  if (s.loadedFrom == path) return s;
  // Recorded before reading, so a missing or unreadable file is tried once and not again at each
  // access.
  s.loadedFrom = path;
  s.untouchable = false;
  s.values = nlohmann::ordered_json::object();
  std::string text;
  try {
    text = Files::ReadAllText(path, Preferences::MAX_FILE_BYTES);
  } catch (const FileError& e) {
    // A missing file is the normal first run: the store is empty and may be saved.
    if (e.Code() == ENOENT) return s;
    if (e.Code() == EFBIG) {
      SetAside(path, "is too large");
      return s;
    }
    s.untouchable = true;
    Log::Warning(
        std::string("Player prefs unreadable, starting empty and leaving the file as it is: ") +
        e.what());
    return s;
  }
  try {
    auto parsed = nlohmann::ordered_json::parse(text);
    if (!parsed.is_object()) {
      SetAside(path, "is not a JSON object");
      return s;
    }
    for (auto& [key, value] : parsed.items()) {
      // Booleans, nulls, arrays and nested objects are dropped, so the next Save writes the file
      // without them.
      if (value.is_number() || value.is_string()) s.values[key] = value;
    }
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number no type can hold (out_of_range).
    SetAside(path, std::string("is not valid JSON (") + e.what() + ")");
  }
  return s;
}

}  // namespace

std::string Preferences::FilePath() { return Paths::Join(Paths::PersistentDataPath(), FILE_NAME); }

void Preferences::SetInt(const std::string& key, int value) { Loaded().values[key] = value; }

int Preferences::GetInt(const std::string& key, int fallback) {
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end() || !it->is_number_integer()) return fallback;
  auto wide = it->get<int64_t>();
  // Checked as unsigned, because a value beyond the int64_t range would wrap: 18446744073709551615
  // becomes -1 in `wide` and would pass the range test below.
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT32_MAX)) return fallback;
  if (wide < INT32_MIN || wide > INT32_MAX) return fallback;
  return static_cast<int>(wide);
}

void Preferences::SetFloat(const std::string& key, float value) {
  // Stored as a floating-point number even when whole: 2 is written as 2.0, so after a reload
  // GetFloat still recognises its kind.
  Loaded().values[key] = static_cast<double>(value);
}

float Preferences::GetFloat(const std::string& key, float fallback) {
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end() || !it->is_number_float()) return fallback;
  return static_cast<float>(it->get<double>());
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Loaded().values[key] = value;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool Preferences::HasKey(const std::string& key) { return Loaded().values.contains(key); }

void Preferences::DeleteKey(const std::string& key) { Loaded().values.erase(key); }

void Preferences::DeleteAll() { Loaded().values = nlohmann::ordered_json::object(); }

void Preferences::Save() {
  // Going through Loaded() means that after a change of data folder the new folder's values are
  // read first, and the old folder's are not written into it.
  PrefsState& s = Loaded();
  if (s.untouchable) return;  // said when it was found unreadable
  Files::WriteAllText(FilePath(), s.values.dump(2));
}

void Preferences::Reload() {
  // FilePath() is never empty, so an empty loadedFrom forces the next Loaded() to read.
  State().loadedFrom.clear();
  Loaded();
}

}  // namespace engine
