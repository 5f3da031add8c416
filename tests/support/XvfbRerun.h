#pragma once
// Window tests without a display: the test runs itself again on a virtual X
// server with software GL (scripts/xvfb-exec) and reports the child's outcome.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

inline bool HasXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// The start of a command that runs a windowed program on a virtual display of
// its own. Tests run side by side: the server picks a free display itself, so
// two tests never race for one. The software GL driver leaves its own
// allocations behind at exit; a sanitizer build would count them as ours.
inline std::string XvfbRunPrefix() {
  return "LSAN_OPTIONS=detect_leaks=0 '" TAPFORT_SOURCE_DIR "/scripts/xvfb-exec' ";
}

// Runs the current test again on a virtual display with `childFlag` set in its
// environment, its output in `<build dir>/<logPrefix><test name>.log`, and
// checks that it passed without skipping. False when that is not possible
// (already the child, or no Xvfb): the caller skips.
inline bool RerunUnderXvfb(const char* childFlag, const std::string& logPrefix) {
  if (std::getenv(childFlag) || !HasXvfb()) return false;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(info->test_suite_name()) + "." + info->name();
  char self[4096] = {0};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
  const std::string log = std::string(TAPFORT_BUILD_DIR) + "/" + logPrefix + info->name() + ".log";
  const std::string command = std::string(childFlag) + "=1 " + XvfbRunPrefix() + "'" + self +
                              "' --gtest_filter='" + name + "' > '" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream output;
  output << in.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "on a virtual display:\n"
                                                             << output.str();
  EXPECT_EQ(output.str().find("[  SKIPPED ]"), std::string::npos) << output.str();
  return true;
}

}  // namespace testsupport

// At the top of a window test: without a display, the test runs again on a
// virtual one (`childFlag` marks the child, its log goes under `logPrefix`)
// and this one ends with the child's outcome; skips when there is no Xvfb.
#define TESTSUPPORT_REQUIRE_DISPLAY(childFlag, logPrefix)            \
  do {                                                               \
    if (!testsupport::HasDisplay()) {                                \
      if (testsupport::RerunUnderXvfb(childFlag, logPrefix)) return; \
      GTEST_SKIP() << "no display and no Xvfb";                      \
    }                                                                \
  } while (0)
