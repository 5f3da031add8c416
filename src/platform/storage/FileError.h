#pragma once
// A file operation that failed: says what was attempted, on which path, and why;
// Code() is the system's error number when there was one (ENOENT for a missing
// file, so that readers can tell "not there" from "there but unreadable").
#include <stdexcept>
#include <string>

namespace engine {

class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::string path, const std::string& reason, int code = 0)
      : std::runtime_error(what + " '" + path + "': " + reason),
        path_(std::move(path)),
        code_(code) {}
  const std::string& Path() const { return path_; }
  int Code() const { return code_; }

 private:
  std::string path_;
  int code_ = 0;
};

}  // namespace engine
