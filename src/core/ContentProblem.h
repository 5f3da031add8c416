#pragma once
// One thing wrong with the content: the file (relative to the content folder),
// the field inside it (empty for the file as a whole), and what is wrong.
#include <string>

struct ContentProblem {
  std::string file;
  std::string field;
  std::string message;

  // "file: field: message", or "file: message" without a field.
  std::string ToString() const {
    return field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
  }
};
