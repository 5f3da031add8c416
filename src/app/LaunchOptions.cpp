#include "app/LaunchOptions.h"

#include <charconv>
#include <limits>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

// "540x960": both positive.
bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int pw = 0, ph = 0;
  if (!ParseNumber(text.substr(0, x), pw) || !ParseNumber(text.substr(x + 1), ph)) return false;
  if (pw <= 0 || ph <= 0) return false;
  w = pw;
  h = ph;
  return true;
}

}  // namespace

bool LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
        error = "--size wants WIDTHxHEIGHT in pixels, e.g. 540x960, not '" + v + "'";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return false;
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
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

std::string LaunchOptions::Usage(const std::string& program) {
  return "usage: " + program +
         " [--data-dir DIR] [--content-dir DIR] [--size WxH] [--seed N] [--scene NAME]\n"
         "       [--headless] [--frames N] [--check-content] [--help]\n"
         "  --data-dir DIR     where progress, analytics and logs are kept\n"
         "  --content-dir DIR  the configuration and level files (default: the built-in content)\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --seed N           seeds the shared random source for a repeatable run\n"
         "  --scene NAME       the scene to start in (default Main)\n"
         "  --headless         no window; a fixed 1/60 s step\n"
         "  --frames N         quit after N frames\n"
         "  --check-content    load the content, report problems and exit (2 on a problem)\n";
}
