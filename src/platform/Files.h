#pragma once
// Whole-file access for the game's data. Every failure throws FileError naming
// the path. Writes are atomic: the text goes to a temporary file in the same
// folder, is flushed to disk, and replaces the target by a rename, so a failed
// or interrupted write leaves the previous file whole.
#include <string>
#include <vector>

#include "platform/FileError.h"

namespace engine {

class Files {
 public:
  static bool Exists(const std::string& path);  // a file or a folder
  static bool IsFile(const std::string& path);
  static bool IsDirectory(const std::string& path);

  static std::string ReadAllText(const std::string& path);
  // Atomic whole-file write (see above). The target's folder must exist.
  static void WriteAllText(const std::string& path, const std::string& text);
  // Appends to the file (created when missing) and flushes it to disk.
  static void AppendText(const std::string& path, const std::string& text);

  // Removes a file or an empty folder; false when there was nothing to remove.
  static bool Delete(const std::string& path);
  // Renames within one file system, replacing a file already at `to`.
  static void Move(const std::string& from, const std::string& to);
  // Creates the folder and any missing parents; nothing when it exists.
  static void CreateDirectories(const std::string& path);
  // Names (not paths) of the entries of a folder, sorted.
  static std::vector<std::string> List(const std::string& dir);
};

}  // namespace engine
