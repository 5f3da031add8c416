// The command line: the input is the arguments, one per line. Parsing
// either refuses with a message or gives options the program can use as they
// are: sizes and insets within their bounds, a safe area inside the screen,
// taps on cells 0 or more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/program/LaunchOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(lines, line);) args.push_back(line);
  LaunchOptions options;
  std::string error;
  if (!options.Parse(args, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const int side = LaunchOptions::MAX_SIDE;
  if (options.width < 1 || options.width > side || options.height < 1 || options.height > side)
    std::abort();
  if (const auto& a = options.safeArea) {
    if (a->left < 0 || a->right < 0 || a->top < 0 || a->bottom < 0) std::abort();
    if (options.width - a->left - a->right < 1 || options.height - a->top - a->bottom < 1)
      std::abort();
  }
  if (options.taps)
    for (const auto& [x, y] : *options.taps)
      if (x < 0 || y < 0) std::abort();
  return 0;
}
