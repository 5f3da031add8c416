/*
 * Opens a file and holds its bytes either as a private read-only mapping or, where mapping fails
 * or is compiled out, as a heap copy. The flag mapped_ records which, and Release goes by it to
 * unmap or only clear. Open closes the descriptor on each way out after OpenRegular succeeds,
 * since neither form needs it afterwards.
 */
#include "platform/storage/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/storage/Files.h"

namespace engine {

namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

MappedFile MappedFile::Open(const std::string& path) {
  const int fd = Files::OpenRegular(path, O_RDONLY, "Cannot open");
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    throw FileError("Cannot read", path, Reason(error), error);
  }
  MappedFile file;
  const auto size = static_cast<size_t>(st.st_size);
  // mmap rejects a length of zero, so an empty file ends here with null data and size 0.
  if (size == 0) {
    ::close(fd);
    return file;
  }
#ifndef __EMSCRIPTEN__
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map != MAP_FAILED) {
    ::close(fd);
    file.data_ = static_cast<const unsigned char*>(map);
    file.size_ = size;
    file.mapped_ = true;
    return file;
  }
#endif
  // Not mapped: read it whole.
  file.copy_.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, file.copy_.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read of 0 means the file shrank after fstat; it is thrown with error code 0.
      const int error = n < 0 ? errno : 0;
      ::close(fd);
      throw FileError("Cannot read", path, error ? Reason(error) : "it ended early", error);
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  file.data_ = file.copy_.data();
  file.size_ = size;
  return file;
}

MappedFile::~MappedFile() { Release(); }

// The member defaults make this object empty first, so the assignment's Release has nothing to
// unmap.
MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this == &other) return *this;
  Release();
  mapped_ = std::exchange(other.mapped_, false);
  size_ = std::exchange(other.size_, 0);
  copy_ = std::move(other.copy_);
  const unsigned char* data = std::exchange(other.data_, nullptr);
  // A read copy moved with its vector: its bytes did not move.
  data_ = mapped_ ? data : (copy_.empty() ? nullptr : copy_.data());
  other.copy_.clear();
  return *this;
}

// Leaves the object empty, so calling it again does nothing.
void MappedFile::Release() {
#ifndef __EMSCRIPTEN__
  if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
  mapped_ = false;
  data_ = nullptr;
  size_ = 0;
  copy_.clear();
}

}  // namespace engine
