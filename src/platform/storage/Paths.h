#pragma once
// The two folders the game knows: the persistent data folder (progress, prefs,
// logs; per user) and the resources folder (the content shipped with the game).
// Both can be set from the command line or by tests; paths are plain text with
// '/' separators and no trailing slash.
#include <string>

namespace engine {

class Paths {
 public:
  // The persistent data folder, created when it does not exist yet.
  // Throws FileError when it cannot be created.
  static std::string PersistentDataPath();
  // An empty text goes back to the default.
  static void SetPersistentDataPath(const std::string& dir);
  // $XDG_DATA_HOME/<application> when that is an absolute path, else
  // ~/.local/share/<application>.
  static std::string DefaultPersistentDataPath();
  // The folder name of the per-user data ("app" until the program names itself).
  static void SetApplicationName(const std::string& name);
  static const std::string& ApplicationName();

  // The content folder; not created (a missing one is a content problem).
  static std::string ResourcesPath();
  static void SetResourcesPath(const std::string& dir);
  static std::string DefaultResourcesPath();
  // An installed program's own data folder: <prefix>/share/<application>
  // beside <prefix>/bin holding the program, when it exists; empty otherwise
  // (a program run from its build folder, the browser).
  static std::string InstalledDataPath();

  // "a" + "/" + "b", without doubling a separator; an empty side gives the other.
  static std::string Join(const std::string& a, const std::string& b);
  // "dir/Level_03.json" → "Level_03.json" / "Level_03" / "dir".
  static std::string FileName(const std::string& path);
  static std::string Stem(const std::string& path);
  static std::string Parent(const std::string& path);
};

}  // namespace engine
