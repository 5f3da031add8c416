// The tuning aid's values on a real level file: each knob reads and sets its
// value, and the file written back differs from the old one only where that
// value is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/bots/LevelTuner.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/LevelData.h"
#include "core/LevelsConfiguration.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using Knob = LevelTuner::Knob;
using testsupport::Lines;

// The lines of `after` that differ from `before`, by position (same length).
std::vector<std::string> Changed(const std::string& before, const std::string& after) {
  const std::vector<std::string> a = Lines(before), b = Lines(after);
  std::vector<std::string> changed;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) changed.push_back(i < b.size() ? b[i] : "");
  return changed;
}

// A level with vikings and barricades on the largest template, in a copy of
// the game's content.
constexpr const char* LEVEL = R"({
  "Level": "Level_Large",
  "ColorSet": "Five_All",
  "StartHeight": 5,
  "EnemiesToDefeat": 34,
  "VikingsToDefeat": 4,
  "VikingsFrequency": 7,
  "Decorations": {
    "GridSize": {"x": 7, "y": 10},
    "Rows": [
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""],
      ["", "b", "", "b", "", "b", ""],
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""],
      ["", "", "", "", "", "", ""]
    ]
  }
}
)";

class LevelTunerTest : public ::testing::Test {
 protected:
  LevelTunerTest() {
    std::filesystem::copy(std::string(TAPFORT_SOURCE_DIR) + "/content", scratch.File("content"),
                          std::filesystem::copy_options::recursive);
    scratch.Write("content/_Configuration/Levels/Level_02.json", LEVEL);
    content = ContentLoader::LoadOrThrow(scratch.File("content"));
    level = *content->Levels->Levels.at(1);
  }
  testsupport::ScratchDir scratch;
  std::shared_ptr<GameContent> content;
  LevelData level;
  const std::string text = LEVEL;
};

TEST_F(LevelTunerTest, EachValueIsWrittenBackAloneInTheFilesOwnLayout) {
  ASSERT_EQ(level.Level, "Level_Large");
  ASSERT_GT(level.VikingsToDefeat, 0);
  struct Case {
    Knob knob;
    int value;
    std::vector<std::string> changed;
  } cases[] = {
      {Knob::Enemies, 61, {"  \"EnemiesToDefeat\": 61,"}},
      {Knob::Vikings, 9, {"  \"VikingsToDefeat\": 9,"}},
      {Knob::Height, 3, {"  \"StartHeight\": 3,"}},
      {Knob::Colours, 3, {"  \"ColorSet\": \"Trio_BlueRedYellow\","}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LevelTuner::KnobName(c.knob));
    LevelData copy = level;
    LevelTuner::SetValue(*content, copy, c.knob, c.value);
    EXPECT_EQ(LevelTuner::Value(*content, copy, c.knob), c.value);
    EXPECT_EQ(Changed(text, LevelTuner::Rewrite(text, *content, copy, c.knob)), c.changed);
  }
}

TEST_F(LevelTunerTest, RowsAndBarricadesRewriteTheTableAndKeepItsOtherCells) {
  const int barricades = LevelTuner::Value(*content, level, Knob::Barricades);
  ASSERT_GT(barricades, 1);

  // Two rows fewer: the two entry rows go, the rest of the file stays as it was.
  LevelData shorter = level;
  LevelTuner::SetValue(*content, shorter, Knob::Rows, 8);
  std::vector<std::string> expected = Lines(text);
  const size_t grid = 8, firstRow = 10;  // the lines of GridSize and the table's first row
  ASSERT_NE(expected[grid].find("\"GridSize\""), std::string::npos);
  expected[grid] = "    \"GridSize\": {\"x\": 7, \"y\": 8},";
  expected.erase(expected.begin() + firstRow + 8, expected.begin() + firstRow + 10);
  expected[firstRow + 7].pop_back();  // the new last row has no comma after it
  EXPECT_EQ(Lines(LevelTuner::Rewrite(text, *content, shorter, Knob::Rows)), expected);

  // One barricade fewer: the last in reading order goes; more than the level
  // has: the pattern adds them, never in the entry row.
  LevelData fewer = level;
  LevelTuner::SetValue(*content, fewer, Knob::Barricades, barricades - 1);
  EXPECT_EQ(LevelTuner::Value(*content, fewer, Knob::Barricades), barricades - 1);
  EXPECT_EQ(Changed(text, LevelTuner::Rewrite(text, *content, fewer, Knob::Barricades)).size(), 1u);
  LevelData more = level;
  LevelTuner::SetValue(*content, more, Knob::Barricades, barricades + 4);
  EXPECT_EQ(LevelTuner::Value(*content, more, Knob::Barricades), barricades + 4);
  for (const engine::Vec2Int node : more.BarricadeNodes()) EXPECT_GT(node.y, 0);
  for (const engine::Vec2Int node : level.BarricadeNodes())
    EXPECT_TRUE(more.HasBarricadeAt(node.x, node.y));
}

}  // namespace
