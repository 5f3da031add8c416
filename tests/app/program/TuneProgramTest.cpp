// The tuning aid as a designer runs it: a small level in a copy of the
// game's content, ten starts per step. It must converge, show its steps, and
// leave a level file that loads and differs from the old one only in the
// tuned value; a band it cannot reach leaves the file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using Outcome = testsupport::ProgramOutcome;
using testsupport::Lines;

// A quick level: a 4 x 6 grid, four colours, a barricade, 20 enemies to defeat.
constexpr const char* SMALL_LEVEL = R"({
  "Level": "Level_Small",
  "ColorSet": "Quad_BluePurpleRedYellow",
  "StartHeight": 5,
  "EnemiesToDefeat": 20,
  "VikingsToDefeat": 0,
  "VikingsFrequency": 0,
  "Decorations": {
    "GridSize": {"x": 4, "y": 6},
    "Rows": [
      ["", "", "", ""],
      ["", "b", "", ""],
      ["", "", "", ""],
      ["", "", "", ""],
      ["", "", "", ""],
      ["", "", "", ""]
    ]
  }
}
)";

class TuneProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(TAPFORT_SOURCE_DIR) + "/content", Content(),
                          std::filesystem::copy_options::recursive);
    scratch.Write("content/_Configuration/Levels/Level_03.json", SMALL_LEVEL);
  }
  std::string Content() const { return scratch.File("content"); }
  std::string LevelText() const {
    return scratch.Read("content/_Configuration/Levels/Level_03.json");
  }
  Outcome Tapfort(const std::string& args) {
    return testsupport::RunProgram(scratch, "--content-dir " + Content() + " " + args);
  }
  testsupport::ScratchDir scratch;
};

TEST_F(TuneProgramTest, ConvergesShowsItsStepsAndChangesOnlyTheTunedValue) {
  const Outcome tuned = Tapfort("--tune Level_03 --target 0-60 --seeds 1-10 --processes 2");
  ASSERT_EQ(tuned.status, 0) << tuned.out << tuned.err;
  const std::vector<std::string> lines = Lines(tuned.out);
  ASSERT_GE(lines.size(), 4u) << tuned.out;
  EXPECT_EQ(lines[0],
            "tune: Level_03 by EnemiesToDefeat (now 20), bot greedy, 10 starts per step (seeds "
            "1-10), target 0.0-60.0");
  // 20 enemies win too often for the band: every step names its value and its interval.
  EXPECT_EQ(lines[1].rfind("step 1: EnemiesToDefeat 20: wins ", 0), 0u) << lines[1];
  int steps = 0;
  for (const std::string& line : lines)
    if (line.rfind("step ", 0) == 0) {
      ++steps;
      EXPECT_NE(line.find(" % ("), std::string::npos) << line;
    }
  EXPECT_GE(steps, 2);
  EXPECT_EQ(lines[lines.size() - 2].rfind("tuned: Level_03 EnemiesToDefeat 20 -> ", 0), 0u)
      << tuned.out;
  EXPECT_NE(lines.back().find("wrote "), std::string::npos) << lines.back();

  // The file differs in its EnemiesToDefeat line alone, and loads.
  const std::vector<std::string> before = Lines(SMALL_LEVEL), after = Lines(LevelText());
  ASSERT_EQ(after.size(), before.size()) << LevelText();
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].find("EnemiesToDefeat") == std::string::npos) {
      EXPECT_EQ(after[i], before[i]);
      continue;
    }
    const int enemies = std::stoi(after[i].substr(after[i].find(':') + 1));
    EXPECT_GT(enemies, 20) << after[i];
    EXPECT_NE(tuned.out.find("-> " + std::to_string(enemies) + ":"), std::string::npos);
  }
  const Outcome check = Tapfort("--check-content");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("content ok"), std::string::npos) << check.out;

  // On target now: a second run takes one step and writes nothing.
  const std::string tunedText = LevelText();
  const Outcome again = Tapfort("--tune 2 --target 0-60 --seeds 1-10 --processes 2");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Lines(again.out).size(), 4u) << again.out;
  EXPECT_NE(again.out.find("unchanged: "), std::string::npos) << again.out;
  EXPECT_EQ(LevelText(), tunedText);
}

TEST_F(TuneProgramTest, ABandOutOfReachOrAMissingLevelLeavesTheFilesAlone) {
  // Four starts never narrow an interval to within 0-5 %, whatever the colours.
  const Outcome unreachable =
      Tapfort("--tune Level_03 --knob colours --target 0-5 --seeds 1-4 --processes 2");
  EXPECT_EQ(unreachable.status, 1) << unreachable.out;
  EXPECT_NE(unreachable.err.find("no colours of ColorSet puts the interval inside 0.0-5.0"),
            std::string::npos)
      << unreachable.err;
  EXPECT_NE(unreachable.err.find("is unchanged"), std::string::npos) << unreachable.err;
  EXPECT_EQ(LevelText(), SMALL_LEVEL);

  const Outcome missing = Tapfort("--tune Level_999 --target 10-20");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Level_999: no such level"), std::string::npos) << missing.err;
  const Outcome vikings = Tapfort("--tune Level_03 --knob vikings --target 10-20");
  EXPECT_EQ(vikings.status, 1);
  EXPECT_NE(vikings.err.find("makes no vikings"), std::string::npos) << vikings.err;
}

}  // namespace
