#pragma once
// A fuzz target's own folder under the system's temporary one, made once at
// its start (the process stops if it cannot be made: nothing could be fuzzed).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string MakeFuzzScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tapfort-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}
