/*
 * Turns the argument list into option fields in two passes. The first walks the arguments once,
 * converts and range-checks each value by itself, and stores it; the second runs after the loop
 * and checks how the options fit together, so their order on the command line does not matter.
 * Either pass stops at its first problem with a message in the caller's error string and false,
 * and fields set before that keep their new values. The number helpers accept a text only when all
 * of it is used, and the usage text is written by hand beside them.
 */
#include "app/program/LaunchOptions.h"

#include <charconv>
#include <limits>

namespace {

// Strict reading through std::from_chars, which takes no leading space or plus sign, and no minus
// sign for an unsigned type. On false the number may still have been written: "12px" leaves 12 in
// out. That is why callers parse into a local variable and copy it to its field only after their
// checks.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // An overflowing number sets ec, and trailing characters leave ptr short of last; both have to
  // be ruled out.
  return ec == std::errc() && ptr == last;
}

// "540x960": both positive, at most MAX_SIDE.
bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first x, so in "540x960x2" the second part is "960x2", which the number parser
  // refuses for its tail.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int pw = 0, ph = 0;
  if (!ParseNumber(text.substr(0, x), pw) || !ParseNumber(text.substr(x + 1), ph)) return false;
  if (pw <= 0 || ph <= 0 || pw > LaunchOptions::MAX_SIDE || ph > LaunchOptions::MAX_SIDE)
    return false;
  // Written only after every check, because the caller passes the width and height fields
  // themselves and a refused size must leave them as they were.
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
    // The first three numbers must be followed by a comma and the fourth must not. "0,0,80" fails
    // at i = 2 for want of a comma, and "0,0,80,40,5" fails at i = 3 because one is left over.
    if ((comma == std::string::npos) != (i == 3)) return false;
    const std::string part =
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (!ParseNumber(part, values[i]) || values[i] < 0 || values[i] > LaunchOptions::MAX_SIDE)
      return false;
    // After the fourth number comma is npos and this wraps to 0, which does no harm since the loop
    // ends there.
    begin = comma + 1;
  }
  // Relies on the order of the struct's members: left, right, top, bottom. "0,0,80,40" gives top
  // 80 and bottom 40.
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

}  // namespace

// Fills the fields over their defaults. A repeated option with a value overwrites the earlier one,
// so the last one counts. Most options are std::optional, so the checks after the loop ask whether
// an option was given, not whether its value is nonzero: --frames 0 counts as given.
bool LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  // skipFramesAtRest is a plain bool with a default, so it can't show whether the option was on
  // the command line; the check against --headless needs to know.
  bool framesAtRestGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as it stands and moves i past it, so the loop does not read it again
    // as an option. A leading dash is not looked at here, which lets "--frames -1" reach the range
    // check and its own message. arg still names the option, since it is a reference to the
    // earlier element.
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
      // Only sets the flag. The rest of the line is still read and checked, so a bad option after
      // --help makes Parse return false.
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
      // Unsigned, so "-1" is refused by the parser itself and 4294967296 as an overflow. 0 is a
      // valid seed, distinct from no seed given.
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
    } else if (arg == "--frames-at-rest") {
      if (!value(v)) return false;
      if (v != "skip" && v != "draw") {
        error = "--frames-at-rest wants skip or draw, not '" + v + "'";
        return false;
      }
      skipFramesAtRest = v == "skip";
      framesAtRestGiven = true;
    } else if (arg == "--dump-board") {
      dumpBoard = true;
    } else if (arg == "--taps") {
      if (!value(v)) return false;
      std::vector<std::pair<int, int>> cells;
      // ParseTaps writes the message itself, naming the entry at fault. The cells go into a local
      // list first, so the taps field is set only from a list that was read to its end.
      if (!ParseTaps(v, cells, error)) return false;
      taps = std::move(cells);
    } else if (arg == "--balance") {
      // The number is optional: the next argument is it unless it is an option.
      balance = 0;  // decided after the loop: the seeds' count or the default
      // An option here means an argument that starts with two dashes. "--balance --seeds 1-50"
      // leaves the 0 in place and reads --seeds on the next round, while "--balance -5" takes -5
      // as the number and refuses it.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        v = args[++i];
        int n = 0;
        // Bounded so that the plays of every level and bot stay countable.
        if (!ParseNumber(v, n) || n < 1 || n > MAX_BALANCE_STARTS) {
          error = "--balance wants a number of starts per level from 1 to " +
                  std::to_string(MAX_BALANCE_STARTS) + ", not '" + v + "'";
          return false;
        }
        balance = n;
      }
    } else if (arg == "--seeds") {
      if (!value(v)) return false;
      const size_t dash = v.find('-');
      uint32_t a = 0, b = 0;
      // b < a is tested before b - a, as the unsigned difference would wrap otherwise. The ends
      // are inclusive, so a difference of 9999 is 10000 seeds: 1-10000 passes and 1-10001 does
      // not.
      if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), a) ||
          !ParseNumber(v.substr(dash + 1), b) || b < a || b - a >= MAX_BALANCE_STARTS) {
        error = "--seeds wants seeds A-B (whole numbers, A <= B, at most " +
                std::to_string(MAX_BALANCE_STARTS) + " of them), e.g. 201-400, not '" + v + "'";
        return false;
      }
      seeds = std::make_pair(a, b);
    } else if (arg == "--tune") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--tune needs a level: its name (Level_12) or its index";
        return false;
      }
      tune = v;
    } else if (arg == "--target") {
      if (!value(v)) return false;
      const size_t dash = v.find('-');
      int low = 0, high = 0;
      // The split is at the first dash, so "-5-10" has an empty lower part and is refused. LOW
      // must be below HIGH, so "50-50" is no band.
      if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), low) ||
          !ParseNumber(v.substr(dash + 1), high) || low < 0 || high > 100 || low >= high) {
        error =
            "--target wants a band of win rates LOW-HIGH in whole per cent (0 <= LOW < HIGH "
            "<= 100), e.g. 35-55, not '" +
            v + "'";
        return false;
      }
      target = std::make_pair(low, high);
    } else if (arg == "--knob") {
      if (!value(v)) return false;
      if (v != "enemies" && v != "vikings" && v != "height" && v != "colours" && v != "rows" &&
          v != "barricades") {
        error =
            "--knob wants enemies, vikings, height, colours, rows or barricades, not '" + v + "'";
        return false;
      }
      knob = v;
    } else if (arg == "--levels") {
      if (!value(v)) return false;
      const size_t dash = v.find('-');
      int a = 0, b = 0;
      // A lone index becomes a range of one: "7" gives 7 to 7. The comma expression copies a to b
      // only once a has been parsed, and yields true so that ok depends on the parse alone.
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
      // Without the option the field stays empty, which leaves the number of processes to the code
      // that runs the plays.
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
  if (framesAtRestGiven && headless) {
    error = "--frames-at-rest is about the window's frames: drop --headless";
    return false;
  }
  // Checked after the loop because --size may follow --safe-area; without --size the default
  // 540x960 counts. At least one pixel must remain each way: at width 540, insets of 270 and 270
  // are refused, while 270 and 269 pass.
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
  // Tuning has its own rules and leaves through the return at the end of this block. It must come
  // before the balance checks, which would refuse the --seeds, --processes and --bot skilled that
  // --tune accepts.
  if (tune) {
    if (balance || levels || plot) {
      // Names only the first clash in this order; the user meets the next one on the following
      // run.
      error = std::string(balance  ? "--balance"
                          : levels ? "--levels"
                                   : "--plot") +
              " does not go with --tune, which plays one level";
      return false;
    }
    if (!target) {
      error = "--tune needs --target LOW-HIGH, the band the win rate should lie in";
      return false;
    }
    if (bot == "both") {
      error = "--tune tunes for one bot: --bot greedy or --bot skilled";
      return false;
    }
    if (autoplay || taps || dumpBoard || screenshot || frames) {
      error =
          "--tune plays the level itself: drop --autoplay, --taps, --dump-board, "
          "--screenshot and --frames";
      return false;
    }
    return true;
  }
  // Reached only without --tune, so either of these options has nothing to act on.
  if (target || knob) {
    error = std::string(target ? "--target" : "--knob") + " belongs to --tune";
    return false;
  }
  // bot is a plain string with a default, so it is compared with that default: "--bot greedy"
  // without --balance passes, "--bot skilled" does not. An option added for the balance report
  // needs a place both in this condition and in the message's chain, whose last branch blames
  // --bot.
  if (!balance && (levels || plot || processes || seeds || bot != "greedy")) {
    error = std::string(levels      ? "--levels"
                        : plot      ? "--plot"
                        : processes ? "--processes"
                        : seeds     ? "--seeds"
                                    : "--bot") +
            " belongs to --balance";
    return false;
  }
  if (balance && seeds) {
    // The inclusive count: 201-400 gives 199 + 1 = 200. The limit on --seeds keeps the difference
    // below 10000, so the cast to int can't overflow.
    const int count = static_cast<int>(seeds->second - seeds->first) + 1;
    // 0 stands for --balance without a number, which agrees with any seed range. "--balance 200
    // --seeds 201-400" agrees too, but 100 with the same seeds is refused.
    if (*balance != 0 && *balance != count) {
      error = "--balance " + std::to_string(*balance) + " and --seeds " +
              std::to_string(seeds->first) + "-" + std::to_string(seeds->second) + " (" +
              std::to_string(count) + " seeds) disagree: give one of them";
      return false;
    }
    balance = count;
  }
  // Must follow the seeds check: with the default filled in earlier, "--balance --seeds 1-50"
  // would look like 200 against 50 and be refused. From here on a given balance is at least 1.
  if (balance && *balance == 0) balance = DEFAULT_BALANCE_STARTS;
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

// Splits at semicolons and each entry at its first comma, so "1,2,3" fails on its second part
// "2,3". On failure out keeps the cells read before the bad entry.
bool LaunchOptions::ParseTaps(const std::string& text, std::vector<std::pair<int, int>>& out,
                              std::string& error) {
  out.clear();
  size_t begin = 0;
  // The test is <= so that an empty last entry is still read: an empty text is refused as entry 1,
  // and "1,2;" as entry 2. After the last entry begin is size + 1, which ends the loop.
  while (begin <= text.size()) {
    size_t end = text.find(';', begin);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(begin, end - begin);
    const size_t comma = entry.find(',');
    int x = 0, y = 0;
    if (comma == std::string::npos || !ParseNumber(entry.substr(0, comma), x) ||
        !ParseNumber(entry.substr(comma + 1), y) || x < 0 || y < 0) {
      error = "--taps wants cells as \"x,y;x,y;...\" with whole numbers 0 or more; entry " +
              std::to_string(out.size() + 1) + " is '" + entry + "'";
      return false;
    }
    out.emplace_back(x, y);
    begin = end + 1;
  }
  return true;
}

// The defaults in this text, such as 540x960, Main and 200 starts, are typed in and not taken from
// the fields and constants, so a change there has to be repeated here. The same goes for a new
// option, which Parse accepts whether or not it is listed.
std::string LaunchOptions::Usage(const std::string& program) {
  return "usage: " + program +
         " [--data-dir DIR] [--content-dir DIR] [--size WxH] [--seed N] [--scene NAME]\n"
         "       [--headless] [--frames N] [--screenshot FILE] [--safe-area L,R,T,B]\n"
         "       [--autoplay N | --taps \"x,y;...\"] [--dump-board]\n"
         "       [--balance [N] [--seeds A-B] [--levels A-B] [--bot greedy|skilled|both]\n"
         "        [--plot FILE.png] [--processes P]]\n"
         "       [--tune LEVEL --target LOW-HIGH [--knob NAME] [--bot greedy|skilled]\n"
         "        [--seeds A-B] [--processes P]]\n"
         "       [--frames-at-rest skip|draw] [--record-sound FILE | --mute] [--check-content]\n"
         "       [--help]\n"
         "  --data-dir DIR     where progress, analytics and logs are kept\n"
         "  --content-dir DIR  the configuration and level files (default: the built-in content)\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --seed N           seeds the shared random source for a repeatable run\n"
         "  --scene NAME       the scene to start in (default Main)\n"
         "  --headless         no window; a fixed 1/60 s step\n"
         "  --frames N         quit after N frames\n"
         "  --screenshot FILE  (window) write the last frame to FILE as a PNG, then quit\n"
         "  --frames-at-rest skip|draw  (window) skip (default): a frame that looks like the\n"
         "                     last one drawn is not drawn again; draw: every frame is drawn\n"
         "  --safe-area L,R,T,B  pixels a notch takes from the left, right, top and bottom\n"
         "  --record-sound FILE  the sound into a WAV file instead of the speakers\n"
         "  --mute             no sound (the window plays through the sound device otherwise)\n"
         "  --autoplay N       a bot plays N levels, headless or in the window; one line per "
         "level\n"
         "  --taps \"x,y;...\"   (headless) tap the enemies on these cells in turn\n"
         "  --dump-board       (headless) print the grid whenever input is released, and at the "
         "end\n"
         "  --balance [N]      start every level N times (seeds 1..N, default 200) with a bot and\n"
         "                     print the win rate with its 95% interval, turns, hit points and\n"
         "                     time per level (no window needed)\n"
         "  --seeds A-B        (balance) the seeds A to B instead of 1 to N\n"
         "  --levels A-B       (balance) only the levels with these indices, 0 the first\n"
         "  --bot NAME         (balance) greedy (a casual player), skilled (looks two taps\n"
         "                     ahead) or both\n"
         "  --plot FILE.png    (balance) draw the win rates per level as a picture\n"
         "  --processes P      (balance, tune) plays side by side (default: the cores, at most 8)\n"
         "  --tune LEVEL       move one value of LEVEL (Level_12, or its index) by bisection\n"
         "                     until the bot's win rate lies in --target LOW-HIGH (its 95%\n"
         "                     interval, on seeds 1..200 or --seeds), and write the file back\n"
         "  --knob NAME        (tune) enemies (default), vikings, height, colours, rows or\n"
         "                     barricades\n"
         "  --check-content    load the content, report problems and exit (2 on a problem)\n";
}
