/*
 * Reads, writes and manages files through POSIX calls and std::filesystem, mostly reporting
 * failure by throwing FileError. The readers and the writers that work in place get their
 * descriptor from OpenRegular, which yields regular files only, and must close it on each path
 * out. Whole-file writes go to a temporary file beside the target, which is flushed and then
 * renamed over it, so a reader sees the old text or the new, never half of one. The one piece of
 * shared state is the change listener, which hears of a change after it has been made.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/storage/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Writes all of `text`, retrying short writes; returns errno on failure, else 0.
int WriteFully(int fd, const std::string& text) {
  // A single write may take only part of the text, so data and left move on by what was accepted:
  // with 10 bytes to write and 4 taken, the next call offers the remaining 6.
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      // Interrupted before any byte was taken, so the same range is offered again.
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

// Returns a descriptor the caller must close, or throws with nothing left open. The mode 0644
// matters only when flags include O_CREAT, and the process umask still applies to it. The type is
// checked on the open descriptor rather than on the path, so the file checked is the file used.
int Files::OpenRegular(const std::string& path, int flags, const char* what) {
  // O_NONBLOCK: opening a FIFO waits for its other end, and a device may
  // wait for ever; the flag makes both return at once, and they are refused
  // below. A regular file ignores it.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  struct stat st;
  if (fd < 0) {
    // Saved at once, because the stat below may overwrite errno.
    const int error = errno;
    // Writing to a FIFO that nobody reads fails (ENXIO): say what is there.
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      throw FileError(what, path, "it is not a regular file (a pipe, a device or a socket)",
                      ENOTSUP);
    throw FileError(what, path, Reason(error), error);
  }
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throw FileError(what, path, Reason(error), error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    // A folder can be opened for reading without error, so it has to be turned away here.
    if (S_ISDIR(st.st_mode)) throw FileError(what, path, "it is a folder", EISDIR);
    throw FileError(what, path, "it is not a regular file (a pipe, a device or a socket)", ENOTSUP);
  }
  return fd;
}

namespace {

// Makes a rename in `dir` durable; failing here loses nothing already renamed.
void SyncFolder(const std::string& dir) {
  // An empty dir means the path had no folder part, so the current folder is the one to flush.
  // Flushing a file does not by itself make its name in the folder durable.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Follows symbolic links, so a link whose target is gone counts as absent, as does a path that may
// not be examined.
bool Files::Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Files::ReadAllText(const std::string& path, uint64_t maxBytes) {
  int fd = OpenRegular(path, O_RDONLY, "Cannot open");
  struct stat st;
  // Refuses an oversized file before reading any of it. If fstat fails, the limit in the loop
  // still holds.
  if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    throw FileError("Cannot read", path,
                    "it is " + std::to_string(st.st_size) + " bytes, more than the " +
                        std::to_string(maxBytes) + " it may have",
                    EFBIG);
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      throw FileError("Cannot read", path, Reason(error));
    }
    if (n == 0) break;
    // Added before the limit is checked, so text can exceed maxBytes by at most one buffer before
    // the read is given up. A file of exactly maxBytes is accepted.
    text.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read (or a device) is bounded too.
    if (text.size() > maxBytes) {
      ::close(fd);
      throw FileError("Cannot read", path,
                      "it is more than the " + std::to_string(maxBytes) + " bytes it may have",
                      EFBIG);
    }
  }
  ::close(fd);
  return text;
}

namespace {
// A static inside a function is built on first use, so a listener can be set during start-up
// whatever order the globals are initialised in.
Files::ChangeListener& ChangeListenerSlot() {
  static Files::ChangeListener listener;
  return listener;
}
void Changed(const std::string& path, Files::Change change) {
  // Runs in the caller's thread, after the file has changed; an exception from the listener
  // reaches the caller although the change stands.
  if (auto& listener = ChangeListenerSlot()) listener(path, change);
}
}  // namespace

// There is one slot: a new listener replaces the last, and an empty one turns notification off.
void Files::SetChangeListener(ChangeListener listener) {
  ChangeListenerSlot() = std::move(listener);
}

void Files::WriteAllText(const std::string& path, const std::string& text) {
  std::string dir = Paths::Parent(path);
  // Built by appends: GCC 12 misreads the same expression written with + as an
  // overlapping copy (-Wrestrict) in optimised builds.
  std::string tempName = ".";
  tempName += Paths::FileName(path);
  tempName += ".tmp-XXXXXX";
  // The temporary file is in the target's own folder because rename cannot cross file systems.
  std::string pattern = Paths::Join(dir.empty() ? "." : dir, tempName);
  // mkstemp writes the chosen name over the X characters, so it needs a writable, null-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0)
    throw FileError("Cannot write", path, "no temporary file beside it: " + Reason(errno));
  std::string tempPath(name.data());

  // Takes the error as an argument, since close and unlink may change errno. It always throws, so
  // the code after a call to it runs only on success.
  auto fail = [&](int error, const char* step) {
    ::close(fd);
    ::unlink(tempPath.c_str());
    throw FileError("Cannot write", path, std::string(step) + ": " + Reason(error));
  };
  if (int error = WriteFully(fd, text)) fail(error, "write");
  // The contents must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (::fsync(fd) != 0) fail(errno, "flush");
  // Keep the permissions an existing file had; a new one gets the usual 0644.
  struct stat st;
  // Needed in both cases, because mkstemp creates the file with access for its owner only.
  mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);
  // A close can report a late write error. It does not go through fail, which would close the
  // descriptor a second time.
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(tempPath.c_str());
    throw FileError("Cannot write", path, "close: " + Reason(error));
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(tempPath.c_str());
    throw FileError("Cannot write", path, "rename: " + Reason(error));
  }
  SyncFolder(dir);
  Changed(path, Change::Replaced);
}

void Files::AppendText(const std::string& path, const std::string& text) {
  // O_APPEND places each write at the end the file has at that moment, and O_CREAT makes a missing
  // file.
  int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, "Cannot open");
  int error = WriteFully(fd, text);
  // Flushes only after a complete write, so the first error is the one reported.
  if (!error && ::fsync(fd) != 0) error = errno;
  ::close(fd);
  if (error) throw FileError("Cannot append to", path, Reason(error));
  Changed(path, Change::Appended);
}

uint64_t Files::Size(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    throw FileError("Cannot read the size of", path, Reason(errno));
  if (S_ISDIR(st.st_mode)) throw FileError("Cannot read the size of", path, "it is a folder");
  return static_cast<uint64_t>(st.st_size);
}

// Overwrites in place and leaves the bytes beyond the new text as they were. Unlike WriteAllText,
// a failure midway can leave part of the text written.
void Files::WriteAt(const std::string& path, uint64_t offset, const std::string& text) {
  int fd = OpenRegular(path, O_WRONLY, "Cannot open");  // never creates: the file is updated
  auto fail = [&](const std::string& why) {
    ::close(fd);
    throw FileError("Cannot write in", path, why);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) fail(Reason(errno));
  // An offset equal to the size is allowed and extends the file: with 10 bytes, offset 10 appends
  // and 11 is refused, as it would leave a gap of zeros.
  if (offset > static_cast<uint64_t>(st.st_size))
    fail("offset " + std::to_string(offset) + " is past its end (" + std::to_string(st.st_size) +
         " bytes)");
  if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) fail(Reason(errno));
  if (int error = WriteFully(fd, text)) fail(Reason(error));
  if (::fsync(fd) != 0) fail("flush: " + Reason(errno));
  if (::close(fd) != 0) throw FileError("Cannot write in", path, "close: " + Reason(errno));
  Changed(path, Change::Appended);
}

std::string Files::MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt";
  struct stat st;
  // Looks for a free name, since a rename would replace an earlier copy: "a.corrupt", then
  // "a.corrupt.2", then "a.corrupt.3". lstat makes a dangling link count as taken.
  for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n)
    aside = path + ".corrupt." + std::to_string(n);
  Move(path, aside);
  return aside;
}

std::string Files::ReadTail(const std::string& path, uint64_t maxBytes) {
  int fd = OpenRegular(path, O_RDONLY, "Cannot open");
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError("Cannot read", path, Reason(error), error);
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  // For 100 bytes and a limit of 30, reading starts at 70; a file of 20 is read from 0. The cut is
  // by bytes, so the result may begin in the middle of a line or character.
  uint64_t from = size > maxBytes ? size - maxBytes : 0;
  std::string text(static_cast<size_t>(size - from), '\0');
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n =
        ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // Drops the zero filler when the loop ended early, for example because the file shrank after its
  // size was taken.
  text.resize(done);
  return text;
}

void Files::Truncate(const std::string& path, uint64_t size) {
  int fd = OpenRegular(path, O_WRONLY, "Cannot open");
  // A size beyond the current end lengthens the file with zero bytes.
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    throw FileError("Cannot cut", path, Reason(error));
  }
  ::close(fd);
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  // A missing path is no error and gives false; an empty folder is removed too, while one with
  // contents fails.
  bool removed = fs::remove(path, ec);
  if (ec) throw FileError("Cannot delete", path, ec.message());
  if (removed) Changed(path, Change::Replaced);
  return removed;
}

void Files::Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    throw FileError("Cannot move", from, "to '" + to + "': " + Reason(errno));
  SyncFolder(Paths::Parent(to));
  Changed(to, Change::Replaced);
}

void Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw FileError("Cannot create folder", path, ec.message());
  if (!IsDirectory(path))
    throw FileError("Cannot create folder", path, "a file of that name exists");
}

std::string Files::CreateTemporaryDirectory(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  std::string pattern = Paths::Join(tmp && *tmp ? tmp : "/tmp", prefix + "XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) throw FileError("Cannot create folder", pattern, Reason(errno));
  return std::string(name.data());
}

bool Files::DeleteTree(const std::string& path) {
  std::error_code ec;
  const auto removed = fs::remove_all(path, ec);
  // Checked before the count is used, because on an error remove_all returns the largest value,
  // not zero.
  if (ec) throw FileError("Cannot delete", path, ec.message());
  return removed > 0;
}

std::vector<std::string> Files::List(const std::string& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) throw FileError("Cannot list", dir, ec.message());
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) throw FileError("Cannot list", dir, ec.message());
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable. The entries are bare
  // names, not paths.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Files::RemoveStaleTemporaries(const std::string& dir,
                                                       int64_t minAgeSeconds) {
  std::vector<std::string> removed;
  if (!IsDirectory(dir)) return removed;
  const time_t now = ::time(nullptr);
  for (const auto& name : List(dir)) {
    // The pattern WriteAllText uses: "." + target + ".tmp-" + six characters.
    auto mark = name.rfind(".tmp-");
    // ".save.tmp-a1B2c3" passes: the mark is at 5 and the length is 5 + 5 + 6 = 16. A mark below 2
    // would leave no target name after the dot. rfind is used because the target's name may itself
    // contain ".tmp-".
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 ||
        name.size() != mark + 5 + 6)
      continue;
    std::string path = Paths::Join(dir, name);
    struct stat st;
    // lstat does not follow links, so a link with a matching name is left alone.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A recent file may belong to a write still in progress, whose rename would fail if it were
    // removed.
    if (now - st.st_mtime < minAgeSeconds) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(name);
  }
  return removed;
}

}  // namespace engine
