/*
 * Turns command-line words into the fields of LaunchOptions, or into one message about the first
 * problem met. Parse walks the arguments once from left to right, lets the small helpers convert
 * numbers, sizes, insets and tap lists, and stores a value only after its own checks pass. Rules
 * that involve several options wait until the walk is over, so they see the final values whatever
 * order the options came in. Usage returns the help text as a string, and it is written by hand
 * apart from the table of options in Parse.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <limits>

namespace {

// Accepts the text only when all of it is one decimal number that fits T. std::from_chars takes no
// leading space and no plus sign, and a minus sign only for signed types, so "-1" fails for
// uint32_t. With trailing characters, as in "12x", it returns false although `out` already holds
// 12; callers therefore pass a local and copy it once everything is checked.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // Both tests are needed: `ec` catches text without a number and values out of range, `ptr ==
  // last` catches leftovers after a good number.
  return ec == std::errc() && ptr == last;
}

// "540x960": both positive, at most MAX_SIDE.
bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first 'x'. In "540x960x2" the second part is "960x2", which ParseNumber refuses
  // because of its tail.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int pw = 0, ph = 0;
  if (!ParseNumber(text.substr(0, x), pw) || !ParseNumber(text.substr(x + 1), ph)) return false;
  if (pw <= 0 || ph <= 0 || pw > LaunchOptions::MAX_SIDE || ph > LaunchOptions::MAX_SIDE)
    return false;
  // Written only after both sides passed, so a refused size leaves the caller's width and height
  // as they were.
  w = pw;
  h = ph;
  return true;
}

// "L,R,T,B": four whole numbers from 0 to MAX_SIDE.
bool ParseInsets(const std::string& text, LaunchOptions::SafeAreaInsets& out) {
  int values[4] = {0, 0, 0, 0};
  size_t begin = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', begin);
    // The first three numbers must be followed by a comma and the fourth must not be, which
    // refuses both "1,2,3" and "1,2,3,4,5".
    if ((comma == std::string::npos) != (i == 3)) return false;
    const std::string part =
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (!ParseNumber(part, values[i]) || values[i] < 0 || values[i] > LaunchOptions::MAX_SIDE)
      return false;
    // For "0,0,80,40" the parts begin at 0, 2, 4 and 7. After the fourth part `comma` is npos and
    // this wraps to 0, which does no harm because the loop ends there.
    begin = comma + 1;
  }
  // The order here must match the member order of SafeAreaInsets: left, right, top, bottom.
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

}  // namespace

// Fields are set as the walk goes on, so after a false return the object may hold the options read
// before the bad one. A repeated option overwrites its earlier value. --help does not cut the walk
// short: a later unknown option or a conflict still makes the result false. `error` is not written
// when the parse succeeds.
bool LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it again as an option. The value is taken whatever it looks like: "--data-dir --mute"
    // makes "--mute" the folder.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--check-content") {
      checkContent = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      dataDir = v;
    } else if (arg == "--content-dir") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--content-dir needs a folder";
        return false;
      }
      contentDir = v;
    } else if (arg == "--scene") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--scene needs a scene name";
        return false;
      }
      scene = v;
    } else if (arg == "--size") {
      if (!value(v)) return false;
      if (!ParseSize(v, width, height)) {
        error = "--size wants WIDTHxHEIGHT in pixels from 1 to " + std::to_string(MAX_SIDE) +
                " each, e.g. 540x960, not '" + v + "'";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      // Unsigned, so a minus sign is refused, and so is 4294967296, one above the largest seed. 0
      // is a real seed, told apart from "no seed given" by the optional.
      uint32_t s = 0;
      if (!ParseNumber(v, s)) {
        error = "--seed wants a whole number from 0 to " +
                std::to_string(std::numeric_limits<uint32_t>::max()) + ", not '" + v + "'";
        return false;
      }
      seed = s;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      int64_t n = 0;
      // 0 is accepted and still counts as given, since the later checks ask whether the optional
      // is set and not what it holds.
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames wants a whole number of frames (0 or more), not '" + v + "'";
        return false;
      }
      frames = n;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name for the PNG";
        return false;
      }
      screenshot = v;
    } else if (arg == "--safe-area") {
      if (!value(v)) return false;
      SafeAreaInsets insets;
      // Only the form and range are checked here. Whether the insets fit the screen has to wait,
      // because --size may still follow.
      if (!ParseInsets(v, insets)) {
        error = "--safe-area wants four whole numbers of pixels L,R,T,B (0 to " +
                std::to_string(MAX_SIDE) + "), e.g. 0,0,80,40, not '" + v + "'";
        return false;
      }
      safeArea = insets;
    } else if (arg == "--autoplay") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseNumber(v, n) || n < 1) {
        error = "--autoplay wants a number of levels (1 or more), not '" + v + "'";
        return false;
      }
      autoplay = n;
    } else if (arg == "--record-sound") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--record-sound needs a file";
        return false;
      }
      recordSound = v;
    } else if (arg == "--mute") {
      mute = true;
    } else if (arg == "--dump-board") {
      dumpBoard = true;
    } else if (arg == "--taps") {
      if (!value(v)) return false;
      std::vector<std::pair<int, int>> cells;
      // ParseTaps fills `error` itself, naming the bad entry, so nothing is added here.
      if (!ParseTaps(v, cells, error)) return false;
      taps = std::move(cells);
    } else if (arg == "--balance") {
      if (!value(v)) return false;
      int n = 0;
      // Bounded so that the plays of every level and bot stay countable.
      if (!ParseNumber(v, n) || n < 1 || n > 10000) {
        error = "--balance wants a number of starts per level from 1 to 10000, not '" + v + "'";
        return false;
      }
      balance = n;
    } else if (arg == "--levels") {
      if (!value(v)) return false;
      const size_t dash = v.find('-');
      int a = 0, b = 0;
      // A single index becomes a range of one: "7" gives 7 to 7 through the comma expression,
      // while "2-5" gives 2 to 5. "-3" splits into an empty first part and "3", and is refused.
      // The upper end is not compared with the number of levels here.
      const bool ok = dash == std::string::npos
                          ? ParseNumber(v, a) && (b = a, true)
                          : ParseNumber(v.substr(0, dash), a) && ParseNumber(v.substr(dash + 1), b);
      if (!ok || a < 0 || b < a) {
        error =
            "--levels wants level indices A-B (0 is the first level, A <= B) or one index, "
            "not '" +
            v + "'";
        return false;
      }
      levels = std::make_pair(a, b);
    } else if (arg == "--bot") {
      if (!value(v)) return false;
      if (v != "greedy" && v != "skilled" && v != "both") {
        error = "--bot wants greedy, skilled or both, not '" + v + "'";
        return false;
      }
      bot = v;
    } else if (arg == "--plot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--plot needs a file name for the PNG";
        return false;
      }
      plot = v;
    } else if (arg == "--processes") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseNumber(v, n) || n < 1 || n > 256) {
        error = "--processes wants a number of processes from 1 to 256, not '" + v + "'";
        return false;
      }
      processes = n;
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (screenshot && headless) {
    error = "--screenshot needs the window: drop --headless";
    return false;
  }
  // At least one pixel must remain in each direction, measured against the default size when
  // --size is absent. At width 540, insets of 270 and 270 are refused, while 270 and 269 leave one
  // column. The sums are made in 64 bits.
  if (safeArea && (int64_t(safeArea->left) + safeArea->right >= width ||
                   int64_t(safeArea->top) + safeArea->bottom >= height)) {
    error = "--safe-area leaves nothing of the " + std::to_string(width) + "x" +
            std::to_string(height) + " screen";
    return false;
  }
  if (recordSound && mute) {
    error = "--record-sound and --mute: give one of them";
    return false;
  }
  if (autoplay && taps) {
    error = "--autoplay and --taps both choose the taps; give one of them";
    return false;
  }
  // The optionals tell whether they were given, but `bot` is a plain string with a default, so a
  // value other than "greedy" stands for a given --bot. An explicit "--bot greedy" without
  // --balance passes.
  if (!balance && (levels || plot || processes || bot != "greedy")) {
    // The message names one option, the first in this order that is set. The chain must cover the
    // same options as the condition above, as its last branch blames --bot for whatever is left.
    error = std::string(levels      ? "--levels"
                        : plot      ? "--plot"
                        : processes ? "--processes"
                                    : "--bot") +
            " belongs to --balance";
    return false;
  }
  if (balance && (autoplay || taps || dumpBoard || screenshot || frames)) {
    error =
        "--balance plays the levels itself: drop --autoplay, --taps, --dump-board, "
        "--screenshot and --frames";
    return false;
  }
  // The bot also plays in the window, at normal speed, for designers and demos.
  if ((taps || dumpBoard) && !headless) {
    error = std::string(taps ? "--taps" : "--dump-board") + " runs only with --headless";
    return false;
  }
  return true;
}

// Replaces what `out` held. On failure `out` keeps the entries read before the bad one, so callers
// should use it only after true.
bool LaunchOptions::ParseTaps(const std::string& text, std::vector<std::pair<int, int>>& out,
                              std::string& error) {
  out.clear();
  size_t begin = 0;
  // `<=` gives the empty piece after a final ';' its own turn. "1,2;" has size 4 and `begin`
  // becomes 4, so an empty second entry is read and refused. "1,2;3,4" has size 7 and ends with
  // `begin` at 8.
  while (begin <= text.size()) {
    size_t end = text.find(';', begin);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(begin, end - begin);
    const size_t comma = entry.find(',');
    int x = 0, y = 0;
    // The comma test comes first because the substr calls rely on a real position. A third number
    // is refused too: "1,2,3" leaves "2,3" for y. There is no upper limit, as the grid's size is
    // not known here.
    if (comma == std::string::npos || !ParseNumber(entry.substr(0, comma), x) ||
        !ParseNumber(entry.substr(comma + 1), y) || x < 0 || y < 0) {
      // `out` holds the good entries so far, so its size plus one is the position of the bad one,
      // counted from 1.
      error = "--taps wants cells as \"x,y;x,y;...\" with whole numbers 0 or more; entry " +
              std::to_string(out.size() + 1) + " is '" + entry + "'";
      return false;
    }
    out.emplace_back(x, y);
    begin = end + 1;
  }
  return true;
}

// The defaults and limits quoted in this text are literals, not read from the fields or from
// Parse, so a change there has to be repeated here. `program` appears only in the first line.
std::string LaunchOptions::Usage(const std::string& program) {
  return "usage: " + program +
         " [--data-dir DIR] [--content-dir DIR] [--size WxH] [--seed N] [--scene NAME]\n"
         "       [--headless] [--frames N] [--screenshot FILE] [--safe-area L,R,T,B]\n"
         "       [--autoplay N | --taps \"x,y;...\"] [--dump-board]\n"
         "       [--balance N [--levels A-B] [--bot greedy|skilled|both] [--plot FILE.png]\n"
         "        [--processes P]]\n"
         "       [--record-sound FILE | --mute] [--check-content] [--help]\n"
         "  --data-dir DIR     where progress, analytics and logs are kept\n"
         "  --content-dir DIR  the configuration and level files (default: the built-in content)\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --seed N           seeds the shared random source for a repeatable run\n"
         "  --scene NAME       the scene to start in (default Main)\n"
         "  --headless         no window; a fixed 1/60 s step\n"
         "  --frames N         quit after N frames\n"
         "  --screenshot FILE  (window) write the last frame to FILE as a PNG, then quit\n"
         "  --safe-area L,R,T,B  pixels a notch takes from the left, right, top and bottom\n"
         "  --record-sound FILE  the sound into a WAV file instead of the speakers\n"
         "  --mute             no sound (the window plays through the sound device otherwise)\n"
         "  --autoplay N       a bot plays N levels, headless or in the window; one line per "
         "level\n"
         "  --taps \"x,y;...\"   (headless) tap the enemies on these cells in turn\n"
         "  --dump-board       (headless) print the grid whenever input is released, and at the "
         "end\n"
         "  --balance N        start every level N times (seeds 1..N) with a bot and print the\n"
         "                     win rate, turns, hit points and time per level (no window needed)\n"
         "  --levels A-B       (balance) only the levels with these indices, 0 the first\n"
         "  --bot NAME         (balance) greedy (a casual player), skilled (looks two taps\n"
         "                     ahead) or both\n"
         "  --plot FILE.png    (balance) draw the win rates per level as a picture\n"
         "  --processes P      (balance) plays side by side (default: the cores, at most 8)\n"
         "  --check-content    load the content, report problems and exit (2 on a problem)\n";
}
