#pragma once
// The program's command line: what a designer, a test or a bot can choose at
// start-up. Parsing never exits; main() decides what an error costs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LaunchOptions {
 public:
  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<std::string> contentDir;  // --content-dir DIR
  int width = 540;                        // --size WxH
  int height = 960;
  std::optional<uint32_t> seed;  // --seed N
  std::string scene = "Main";    // --scene NAME
  bool headless = false;         // --headless
  std::optional<int64_t> frames;  // --frames N: stop after N frames
  bool checkContent = false;      // --check-content: load the content, report, exit
  bool help = false;              // --help / -h

  // Reads the arguments after the program name. On a bad argument returns
  // false and says what was wrong in `error`.
  bool Parse(const std::vector<std::string>& args, std::string& error);

  static std::string Usage(const std::string& program);
};
