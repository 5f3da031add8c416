// The window's options on the command line: a screenshot file and a
// simulated notch, what they accept and what they refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/program/LaunchOptions.h"
#include "platform/render/RgbaImage.h"
#include "support/ScratchDir.h"
#include "support/XvfbRerun.h"

namespace {

TEST(WindowOptions, ReadsTheScreenshotAndTheSafeArea) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--safe-area", "10,20,80,40", "--size", "600x1300", "--frames", "90",
                       "--screenshot", "shot.png"},
                      error))
      << error;
  EXPECT_EQ(o.screenshot, "shot.png");
  ASSERT_TRUE(o.safeArea.has_value());
  EXPECT_EQ(o.safeArea->left, 10);
  EXPECT_EQ(o.safeArea->right, 20);
  EXPECT_EQ(o.safeArea->top, 80);
  EXPECT_EQ(o.safeArea->bottom, 40);

  LaunchOptions plain;
  ASSERT_TRUE(plain.Parse({}, error));
  EXPECT_FALSE(plain.screenshot.has_value());
  EXPECT_FALSE(plain.safeArea.has_value());
}

TEST(WindowOptions, RefusesWhatCannotBeUsedAndSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--screenshot"}, "needs a value"},
      {{"--screenshot", ""}, "file name"},
      {{"--headless", "--screenshot", "a.png"}, "drop --headless"},
      {{"--safe-area", "1,2,3"}, "'1,2,3'"},
      {{"--safe-area", "1,2,3,4,5"}, "'1,2,3,4,5'"},
      {{"--safe-area", "0,0,-1,0"}, "'0,0,-1,0'"},
      {{"--safe-area", "0,0,a,0"}, "'0,0,a,0'"},
      {{"--safe-area", "300,240,0,0"}, "leaves nothing of the 540x960"},
      {{"--size", "200x400", "--safe-area", "0,0,250,150"}, "leaves nothing of the 200x400"},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(o.Parse(c.args, error)) << c.args.back();
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// The program in a window (on a virtual display): after N frames it writes the
// picture and quits, and the HUD keeps out of the simulated notch.
TEST(WindowOptions, TheProgramShootsItsWindowWithTheHudBelowTheNotch) {
  if (!testsupport::HasXvfb()) GTEST_SKIP() << "no Xvfb";
  testsupport::ScratchDir scratch;
  const std::string shot = scratch.File("shot.png");
  const std::string command = testsupport::XvfbRunPrefix() + std::string(TAPFORT_BINARY) +
                              " --data-dir " + scratch.File("data") +
                              " --seed 2 --frames 150 --safe-area 0,0,90,0" + " --screenshot " +
                              shot + " > " + scratch.File("log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto image = engine::RgbaImage::ReadPng(shot);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->Width(), 540);
  ASSERT_EQ(image->Height(), 960);
  // The enemies' pill is dark navy; its top edge starts below the notch.
  auto darkRows = [&](int from, int to) {
    int dark = 0;
    for (int y = from; y < to; ++y)
      for (int x = 40; x < 150; x += 4) {
        const engine::Vec4 c = image->At(x, y);
        dark += c.r < 0.25f && c.g < 0.25f && c.b < 0.35f;
      }
    return dark;
  };
  EXPECT_EQ(darkRows(0, 90), 0) << "nothing of the HUD under the notch";
  EXPECT_GT(darkRows(130, 170), 100) << "the pill just below it";
}

}  // namespace
