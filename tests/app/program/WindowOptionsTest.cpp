// The window's options on the command line: a screenshot file, a simulated
// notch and whether frames at rest are drawn, what they accept and what they
// refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program/LaunchOptions.h"
#include "platform/render/RgbaImage.h"
#include "support/ScratchDir.h"
#include "support/XvfbRerun.h"

namespace {

// The four safe-area numbers are read as left, right, top, bottom. Each one differs from the
// others in "10,20,80,40", so two swapped sides would show up here.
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

  // With no arguments at all Parse still succeeds, and both optionals stay empty, which is how the
  // program tells "not given" from a given value.
  LaunchOptions plain;
  ASSERT_TRUE(plain.Parse({}, error));
  EXPECT_FALSE(plain.screenshot.has_value());
  EXPECT_FALSE(plain.safeArea.has_value());
}

TEST(WindowOptions, RefusesWhatCannotBeUsedAndSaysWhy) {
  // Each case pairs refused arguments with a fragment the error must contain. Insets that use up a
  // whole side are refused too: 300 + 240 takes all 540 of the default width, and 250 + 150 takes
  // all 400 of the height set by --size.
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
      {{"--frames-at-rest"}, "needs a value"},
      {{"--frames-at-rest", "off"}, "skip or draw, not 'off'"},
      {{"--headless", "--frames-at-rest", "draw"}, "drop --headless"},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    std::string error;
    // Every case here has at least one argument, so back() has an element to print. An empty list
    // would need the guard the next test uses.
    EXPECT_FALSE(o.Parse(c.args, error)) << c.args.back();
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// The default is to skip, and a repeated option is decided by its last value: draw followed by
// skip ends up as skip.
TEST(WindowOptions, FramesAtRestAreSkippedUnlessToldToDrawThem) {
  const struct Case {
    std::vector<std::string> args;
    bool skip;
  } cases[] = {
      {{}, true},
      {{"--frames-at-rest", "skip"}, true},
      {{"--frames-at-rest", "draw"}, false},
      {{"--frames-at-rest", "draw", "--frames-at-rest", "skip"}, true},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse(c.args, error)) << error;
    EXPECT_EQ(o.skipFramesAtRest, c.skip) << (c.args.empty() ? "no option" : c.args.back());
  }
}

// The program on a screen that holds still (the settings): left to itself it
// draws its first frame and leaves out the rest; told to draw, it draws each.
TEST(WindowOptions, TheProgramDrawsFramesAtRestOnlyWhenToldTo) {
  if (!testsupport::HasXvfb()) GTEST_SKIP() << "no Xvfb";
  struct Case {
    const char* mode;
    bool everyFrame;
  };
  for (const Case c : {Case{"skip", false}, Case{"draw", true}}) {
    SCOPED_TRACE(c.mode);
    // Each mode gets its own directory, so the second run starts without the first run's data and
    // its log holds only its own output.
    testsupport::ScratchDir scratch;
    const std::string log = scratch.File("log");
    const std::string command = testsupport::XvfbRunPrefix() + std::string(TAPFORT_BINARY) +
                                " --data-dir " + scratch.File("data") +
                                " --scene GUIConfiguratorSettingsScene --mute --frames 90" +
                                " --frames-at-rest " + c.mode + " > " + log + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string said = text.str();
    // The phrase includes the number of frames run, so finding it also proves that all 90 ran in
    // both modes. What differs is the count that follows it.
    const size_t at = said.find("Frames run 90, drawn ");
    ASSERT_NE(at, std::string::npos) << said;
    // atoi starts right after the phrase and stops at the first character that is not a digit, so
    // text after the count does no harm.
    const int drawn = std::atoi(said.c_str() + at + std::string("Frames run 90, drawn ").size());
    if (c.everyFrame) {
      EXPECT_EQ(drawn, 90);
    } else {
      // The still screen is given a range of 1 to 9 drawn frames instead of exactly one, so a few
      // early redraws do not fail the test.
      EXPECT_GE(drawn, 1) << "the first frame is drawn";
      EXPECT_LT(drawn, 10) << "and the still screen after it is not";
    }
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
  // No --size is given, so the picture must have the default 540x960. The pixel positions below
  // are fixed for that size, hence the hard stop.
  ASSERT_EQ(image->Width(), 540);
  ASSERT_EQ(image->Height(), 960);
  // The enemies' pill is dark navy; its top edge starts below the notch.
  auto darkRows = [&](int from, int to) {
    // Counts dark samples in rows from..to-1, at every fourth x from 40 to 148, which is 28 per
    // row. Rows 130 to 169 give 1120 samples, of which more than 100 must be dark.
    int dark = 0;
    for (int y = from; y < to; ++y)
      for (int x = 40; x < 150; x += 4) {
        const engine::Vec4 c = image->At(x, y);
        // The comparison adds 0 or 1. Blue has a higher limit than red and green, so that navy
        // counts as dark.
        dark += c.r < 0.25f && c.g < 0.25f && c.b < 0.35f;
      }
    return dark;
  };
  EXPECT_EQ(darkRows(0, 90), 0) << "nothing of the HUD under the notch";
  EXPECT_GT(darkRows(130, 170), 100) << "the pill just below it";
}

}  // namespace
