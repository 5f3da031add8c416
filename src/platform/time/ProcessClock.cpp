#include "platform/time/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace engine {

namespace {

const auto programStart = std::chrono::steady_clock::now();

// The process's start in seconds after boot, from /proc (Linux), or < 0.
double ProcessStartAfterBoot() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: count fields after its closing bracket.
  auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22 overall is the start time; fields 3.. follow the bracket.
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) {
      long ticks = sysconf(_SC_CLK_TCK);
      return ticks > 0 ? std::stod(field) / static_cast<double>(ticks) : -1;
    }
  return -1;
}

}  // namespace

double SecondsSinceProcessStart() {
  static const double startAfterBoot = ProcessStartAfterBoot();
  timespec now{};
  if (startAfterBoot >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    double elapsed =
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - startAfterBoot;
    if (elapsed >= 0) return elapsed;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

}  // namespace engine
