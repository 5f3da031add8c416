// The bot in the window (on a virtual display), at normal speed: it plays the
// tutorial level through the real pointer path and reports it as it does
// headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/ScratchDir.h"
#include "support/XvfbRerun.h"

namespace {

TEST(WindowAutoplay, TheBotPlaysALevelInTheWindow) {
  if (!testsupport::HasXvfb()) GTEST_SKIP() << "no Xvfb";
  testsupport::ScratchDir dir;
  const std::string command = testsupport::XvfbRunPrefix() + TAPFORT_BINARY + " --data-dir " +
                              dir.Path() + " --seed 1 --mute --autoplay 1 > " +
                              dir.File("out.txt") + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream out(dir.File("out.txt"));
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("level 0 Level_01 won turns ", 0), 0u) << text;
}

}  // namespace
