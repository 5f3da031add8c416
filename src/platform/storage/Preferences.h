#pragma once
// The persistent key-value store: small settings kept between runs. Values are
// held in memory and written by Save() to one JSON file in the persistent data
// folder (atomically). A key holds one kind of value; asking for another kind
// gives the fallback. The file is read on first use, and again whenever the
// data folder has changed since. A file that is not a JSON object is moved
// aside (preferences.json.corrupt, .corrupt.2, ...) and the store starts
// empty; one that cannot be read at all is left as it is and never saved over.
#include <string>

namespace engine {

class Preferences {
 public:
  static constexpr const char* FILE_NAME = "preferences.json";

  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float fallback = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // The largest file read; settings are a few hundred bytes.
  static constexpr unsigned long long MAX_FILE_BYTES = 1 << 20;

  // Writes the store to its file (nothing while the file is one that could not
  // be read). Throws FileError when that fails.
  static void Save();

  // The file's path in the current data folder.
  static std::string FilePath();
  // Drops what is in memory and reads the file again (unsaved changes are lost).
  static void Reload();
};

}  // namespace engine
