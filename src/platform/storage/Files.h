#pragma once
// Whole-file access for the game's data. Every failure throws FileError naming
// the path. Whole-file writes are atomic: the text goes to a temporary file in
// the same folder, is flushed to disk, and replaces the target by a rename, so a
// failed or interrupted write leaves the previous file whole. AppendText and
// WriteAt change a file in place instead, for files whose readers can tell a
// torn end.
//
// The rule for every file the game reads or changes in place: it is opened
// without blocking and refused unless it is a regular file, and a whole read
// is refused above a size bound, before anything is read. So a FIFO, a device
// or a folder at a data path (kivpp, preferences, GUICONFIG_LOG, the console's
// files, analytics.jsonl, the upload cursor) never stops the game in open(),
// and a huge file never takes the game's memory. Every reader goes through
// ReadAllText, ReadTail or OpenRegular; nothing opens data files itself.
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

  // The bound of a read that names none: far above any file of the game's
  // own (the largest, a full log, stays under LogSave::MAX_FILE_BYTES).
  static constexpr uint64_t DEFAULT_MAX_BYTES = 64u << 20;

  // The whole file. Throws FileError for a file larger than `maxBytes` (code
  // EFBIG), before reading it, so that no file can make a reader take
  // unbounded memory; for a folder (EISDIR) and for anything else that is not
  // a regular file (ENOTSUP: a FIFO, a device, a socket), without waiting for
  // it; and for a missing file (ENOENT).
  static std::string ReadAllText(const std::string& path, uint64_t maxBytes = DEFAULT_MAX_BYTES);
  // Opens a regular file without blocking (see above) with the open(2)
  // `flags` (O_RDONLY, O_WRONLY, O_CREAT, O_APPEND, ...) and returns its
  // descriptor, which the caller closes; throws FileError as ReadAllText
  // does, its text starting with `what`.
  static int OpenRegular(const std::string& path, int flags, const char* what);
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
  // The last `maxBytes` bytes of a regular file (all of a smaller one).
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
