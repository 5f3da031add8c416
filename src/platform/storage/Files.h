#pragma once
// Whole-file access for the game's data. Every failure throws FileError naming
// the path. Whole-file writes are atomic: the text goes to a temporary file in
// the same folder, is flushed to disk, and replaces the target by a rename, so a
// failed or interrupted write leaves the previous file whole. AppendText and
// WriteAt change a file in place instead, for files whose readers can tell a
// torn end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/FileError.h"

namespace engine {

class Files {
 public:
  static bool Exists(const std::string& path);  // a file or a folder
  static bool IsFile(const std::string& path);
  static bool IsDirectory(const std::string& path);

  // Throws FileError (code EFBIG) for a file larger than `maxBytes`, before
  // reading it, so that no file can make a reader take unbounded memory.
  static std::string ReadAllText(const std::string& path, uint64_t maxBytes = UINT64_MAX);
  // Atomic whole-file write (see above). The target's folder must exist.
  static void WriteAllText(const std::string& path, const std::string& text);
  // Appends to the file (created when missing) and flushes it to disk.
  static void AppendText(const std::string& path, const std::string& text);
  // Size of a file in bytes.
  static uint64_t Size(const std::string& path);
  // Writes `text` into an existing file from byte `offset` (at most its size, so
  // no holes), in place, and flushes it to disk; bytes past the written range
  // stay. Not atomic: an interrupted write leaves part of `text` behind.
  static void WriteAt(const std::string& path, uint64_t offset, const std::string& text);

  // Moves a file that cannot be used aside for a person to look at: to
  // "<path>.corrupt", or the first of "<path>.corrupt.2", ".corrupt.3", ...
  // that is free, so an earlier copy is never overwritten. Returns the new path.
  static std::string MoveAside(const std::string& path);
  // The last `maxBytes` bytes of a file (all of a smaller one).
  static std::string ReadTail(const std::string& path, uint64_t maxBytes);
  // Cuts a file to its first `size` bytes, in place, and flushes it to disk.
  static void Truncate(const std::string& path, uint64_t size);
  // Removes a file or an empty folder; false when there was nothing to remove.
  static bool Delete(const std::string& path);
  // Renames within one file system, replacing a file already at `to`.
  static void Move(const std::string& from, const std::string& to);
  // Creates the folder and any missing parents; nothing when it exists.
  static void CreateDirectories(const std::string& path);
  // A new, empty folder of this run's own in the system's temporary folder
  // ($TMPDIR, else /tmp), its name starting with `prefix`.
  static std::string CreateTemporaryDirectory(const std::string& prefix);
  // Removes a folder and everything in it; false when there was nothing to remove.
  static bool DeleteTree(const std::string& path);
  // Names (not paths) of the entries of a folder, sorted.
  static std::vector<std::string> List(const std::string& dir);
  // Removes the temporary files that an interrupted atomic write left in `dir`
  // (".<name>.tmp-XXXXXX") and that are older than `minAgeSeconds`; returns
  // their names. A write still going on elsewhere is younger than that.
  static std::vector<std::string> RemoveStaleTemporaries(const std::string& dir,
                                                         int64_t minAgeSeconds = 60);

  // What a successful change did, for a storage that copies changes elsewhere
  // (the browser's IndexedDB): a whole file replaced, moved or deleted, or bytes
  // written into one in place (appends, WriteAt). Runs on the writing thread.
  enum class Change { Replaced, Appended };
  using ChangeListener = std::function<void(const std::string& path, Change change)>;
  // One listener; an empty one removes it.
  static void SetChangeListener(ChangeListener listener);
};

}  // namespace engine
