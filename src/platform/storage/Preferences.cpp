#include "platform/storage/Preferences.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {

struct PrefsState {
  std::string loadedFrom;  // the file the values came from; empty: not loaded
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Puts an unreadable file aside, so that a bad edit costs nothing but the settings.
void SetAside(const std::string& path, const std::string& problem) {
  std::string aside = path + ".corrupt";
  try {
    Files::Move(path, aside);
    Log::Warning("Player prefs '" + path + "' " + problem + "; moved to '" + aside +
                 "', starting empty");
  } catch (const FileError& e) {
    Log::Warning("Player prefs '" + path + "' " + problem + "; starting empty (" + e.what() + ")");
  }
}

PrefsState& Loaded() {
  PrefsState& s = State();
  std::string path = Preferences::FilePath();
  if (s.loadedFrom == path) return s;
  s.loadedFrom = path;
  s.values = nlohmann::ordered_json::object();
  if (!Files::IsFile(path)) return s;
  try {
    auto parsed = nlohmann::ordered_json::parse(Files::ReadAllText(path));
    if (!parsed.is_object()) {
      SetAside(path, "is not a JSON object");
      return s;
    }
    for (auto& [key, value] : parsed.items()) {
      if (value.is_number() || value.is_string()) s.values[key] = value;
    }
  } catch (const nlohmann::json::parse_error& e) {
    SetAside(path, std::string("is not valid JSON (") + e.what() + ")");
  } catch (const FileError& e) {
    Log::Warning(std::string("Player prefs unreadable, starting empty: ") + e.what());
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
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT32_MAX)) return fallback;
  if (wide < INT32_MIN || wide > INT32_MAX) return fallback;
  return static_cast<int>(wide);
}

void Preferences::SetFloat(const std::string& key, float value) {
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

void Preferences::Save() { Files::WriteAllText(FilePath(), Loaded().values.dump(2)); }

void Preferences::Reload() {
  State().loadedFrom.clear();
  Loaded();
}

}  // namespace engine
