#pragma once
// The program's command line: what a designer, a test or a bot can choose at
// start-up. Parsing never exits; main() decides what an error costs.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LaunchOptions {
 public:
  // The largest window side (and safe-area inset) asked for: what a window
  // system and a GL framebuffer can be trusted to give, and small enough that
  // sums of sides and insets never overflow.
  static constexpr int MAX_SIDE = 8192;

  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<std::string> contentDir;  // --content-dir DIR
  int width = 540;                        // --size WxH
  int height = 960;
  std::optional<uint32_t> seed;   // --seed N
  std::string scene = "Main";     // --scene NAME
  bool headless = false;          // --headless
  std::optional<int64_t> frames;  // --frames N: stop after N frames
  std::optional<std::string>
      screenshot;  // --screenshot FILE: a PNG after the last frame (window only)
  // --safe-area L,R,T,B: pixels a notch or rounded corners take from each edge.
  struct SafeAreaInsets {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  std::optional<SafeAreaInsets> safeArea;
  // --frames-at-rest skip|draw (window): whether a frame that looks like the
  // last one drawn is left out (skip, the default) or drawn all the same.
  bool skipFramesAtRest = true;
  // --record-sound FILE: the game's sound goes to a WAV file, mixed in step
  // with the game's clock, instead of the sound device.
  std::optional<std::string> recordSound;
  bool mute = false;            // --mute: no sound device (the window opens one otherwise)
  bool checkContent = false;    // --check-content: load the content, report, exit
  std::optional<int> autoplay;  // --autoplay N: a bot plays N levels (headless or in the window)
  bool dumpBoard = false;  // --dump-board: the grid as text after every settled turn (headless)
  // --taps "x,y;x,y": tap these cells in turn instead of the bot (headless).
  std::optional<std::vector<std::pair<int, int>>> taps;
  // --balance [N] [--seeds A-B] [--levels A-B] [--bot greedy|skilled|both]
  // [--plot FILE.png] [--processes P]: the designers' balance report (headless,
  // no window), N starts per level on seeds 1 … N, or on the seeds A … B.
  std::optional<int> balance;
  // Starts per level when --balance names no number: a win rate near 50 % is
  // then known to about ±7 points (95 %), one near 90 % to about ±4.
  static constexpr int DEFAULT_BALANCE_STARTS = 200;
  static constexpr int MAX_BALANCE_STARTS = 10000;
  std::optional<std::pair<uint32_t, uint32_t>> seeds;  // --seeds A-B, inclusive
  std::optional<std::pair<int, int>> levels;           // zero-based level indices, inclusive
  std::string bot = "greedy";
  std::optional<std::string> plot;
  std::optional<int> processes;
  // --tune LEVEL --target LOW-HIGH [--knob NAME] [--bot greedy|skilled]
  // [--seeds A-B] [--processes P]: moves one value of one level until the
  // bot's win rate lies in the band, and writes the level file back.
  std::optional<std::string> tune;
  std::optional<std::pair<int, int>> target;  // whole per cent, LOW < HIGH
  std::optional<std::string> knob;
  bool help = false;  // --help / -h

  // Reads the arguments after the program name. On a bad argument returns
  // false and says what was wrong in `error`.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  // "x,y;x,y;..." with whole numbers 0 or more; false and `error` otherwise.
  static bool ParseTaps(const std::string& text, std::vector<std::pair<int, int>>& out,
                        std::string& error);

  static std::string Usage(const std::string& program);
};
