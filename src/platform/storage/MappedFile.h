#pragma once
// A file's bytes, read-only, for a reader that looks at a few parts of a
// large file (a font, of which a game shows a few dozen letters): the file is
// mapped, so only the pages read take memory, and those are the page cache's,
// shared with every other program using the file. Where files cannot be
// mapped (the browser's file system copies them anyway) the bytes are read
// into memory instead. Failures throw FileError naming the path.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/storage/FileError.h"

namespace engine {

class MappedFile {
 public:
  MappedFile() = default;
  static MappedFile Open(const std::string& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

 private:
  void Release();

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<unsigned char> copy_;  // the bytes where the file is not mapped
};

}  // namespace engine
