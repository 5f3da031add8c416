#pragma once
// A file operation that failed: says what was attempted, on which path, and why.
#include <stdexcept>
#include <string>

namespace engine {

class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::string path, const std::string& reason)
      : std::runtime_error(what + " '" + path + "': " + reason), path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace engine
