// Lookups on the configuration assets: the level after N wins, colour sets,
// per-colour materials, decoration tables, screens and sound arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/AssetsConfiguration.h"
#include "core/AudioConfiguration.h"
#include "core/Configuration.h"
#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelData.h"
#include "core/LevelsConfiguration.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Share.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace {

// Builds small configurations in memory and compares their lookups with answers worked out by
// hand, refusals and empty results included. The later tests go through real files: they point the
// engine's persistent path at a scratch folder, act through the console methods, then read the
// files and log lines back. Path, log mirror and log subscription belong to the whole process, so
// those tests put them back in their last lines. The helper here names each level after its index,
// so a returned name shows which entry was chosen.
LevelsConfiguration LevelsOf(int count, int repeatStart) {
  LevelsConfiguration config;
  for (int i = 0; i < count; ++i) {
    auto level = std::make_shared<LevelData>();
    level->SetName("L" + std::to_string(i));
    config.Levels.push_back(level);
  }
  config.LevelRepeatStartIndex = repeatStart;
  return config;
}

}  // namespace

TEST(LevelsConfigurationTest, GetReapitingLevelPlaysInOrderThenCyclesFromTheRepeatIndex) {
  struct Case {
    int count, repeat, progress, expected;
  };
  // Past the end, the index is repeat + (progress - repeat) % (count - repeat). With 10 levels
  // repeating from 3, progress 16 gives 3 + 13 % 7 = 9 and 17 gives 3 + 14 % 7 = 3. A repeat index
  // on the last level, as in {5, 4, 99, 4}, loops on that level alone.
  const Case cases[] = {
      {10, 3, 0, 0},  {10, 3, 9, 9},  {10, 3, 10, 3},
      {10, 3, 16, 9}, {10, 3, 17, 3}, {10, 3, 1000, 3 + 997 % 7},
      {5, 0, 7, 2},   {5, 4, 4, 4},   {5, 4, 5, 4},
      {5, 4, 99, 4},  {1, 0, 50, 0},
  };
  for (const Case& c : cases) {
    auto config = LevelsOf(c.count, c.repeat);
    EXPECT_EQ(config.GetReapitingLevel(c.progress)->Name(), "L" + std::to_string(c.expected))
        << c.count << " levels, repeat " << c.repeat << ", progress " << c.progress;
  }
}

TEST(LevelsConfigurationTest, GetReapitingLevelRefusesAConfigurationWithNothingToLoopTo) {
  // A repeat index equal to the count leaves a loop of length zero, and progress 7 of 5 levels
  // needs that loop. out_of_range derives from logic_error, so these three checks accept either,
  // while the negative progress below must give out_of_range itself.
  EXPECT_THROW(LevelsOf(5, 5).GetReapitingLevel(7), std::logic_error);
  EXPECT_THROW(LevelsOf(5, -1).GetReapitingLevel(7), std::logic_error);
  EXPECT_THROW(LevelsOf(0, 0).GetReapitingLevel(0), std::logic_error);
  EXPECT_THROW(LevelsOf(5, 0).GetReapitingLevel(-1), std::out_of_range);
}

TEST(LevelsConfigurationTest, SetLevelAndRandomColourFollowTheCurrentSet) {
  auto config = LevelsOf(3, 0);
  auto set = std::make_shared<ColorSet>();
  // Duplicates are deliberate: each entry is one chance in the draw, so the list carries the
  // weights as well as the colours.
  set->Colors = {MatColor::Green, MatColor::Red, MatColor::Red};
  config.SetLevel(4, 30, 2, set);
  EXPECT_EQ(config.StartHeight, 4);
  EXPECT_EQ(config.EnemiesToDefeat, 30);
  EXPECT_EQ(config.VikingsToDefeat, 2);
  EXPECT_EQ(config.CurrentColorSet, set);

  // A fixed seed makes the 3000 draws the same on every run, so the tolerance below cannot fail
  // now and then.
  engine::Random::InitState(7);
  std::map<MatColor, int> drawn;
  for (int i = 0; i < 3000; ++i) ++drawn[config.GetRandomColor()];
  // Checked before the ratio, because operator[] on the map would quietly add a missing colour
  // with a count of 0. About 2000 reds to 1000 greens are expected.
  EXPECT_EQ(drawn.size(), 2u);
  // Red is listed twice, so it comes about twice as often.
  EXPECT_NEAR(drawn[MatColor::Red] / double(drawn[MatColor::Green]), 2.0, 0.25);

  // The configuration shares the set rather than copying it, so this empties the list that
  // GetRandomColor draws from. An empty set must throw, as there is no colour to return.
  config.CurrentColorSet->Colors.clear();
  EXPECT_THROW(config.GetRandomColor(), std::logic_error);
  EXPECT_EQ(config.FindLevel("L2"), config.Levels[2]);
  EXPECT_EQ(config.FindLevel("L9"), nullptr);
}

TEST(ColorSetTest, IdIsTheSumOfTheColourNumbers) {
  ColorSet set;
  EXPECT_EQ(set.ID(), 0);
  // A colour listed twice is added twice to the ID and counted twice by ColorsCount: three
  // entries, though only two colours.
  set.Colors = {MatColor::Blue, MatColor::Red, MatColor::Red};
  EXPECT_EQ(set.ID(), 6);
  EXPECT_EQ(set.ColorsCount(), 3);
  set.Colors = {MatColor::Green, MatColor::Purple, MatColor::Yellow};
  EXPECT_EQ(set.ID(), 7);
}

TEST(AssetsConfigurationTest, MaterialsByColourAndBack) {
  AssetsConfiguration assets;
  // A material's position in each list is its colour's number, so the lists must be filled in enum
  // order and stay parallel.
  for (int c = 0; c < 5; ++c) {
    std::string name = MatColorName(static_cast<MatColor>(c));
    assets.BodyMaterials.push_back(
        std::make_shared<engine::Material>("Body_" + name, engine::Vec4(1)));
    assets.HeadMaterials.push_back(
        std::make_shared<engine::Material>("Head_" + name, engine::Vec4(1)));
    assets.LightingMaterials.push_back(
        std::make_shared<engine::Material>("Glow_" + name, engine::Vec4(1)));
    assets.DeathParticles.push_back("DeathPuff_" + name);
  }
  auto [body, head] = assets.GetMat(MatColor::Purple);
  EXPECT_EQ(body->Name(), "Body_Purple");
  EXPECT_EQ(head->Name(), "Head_Purple");
  EXPECT_EQ(assets.GetColor(body), static_cast<int>(MatColor::Purple));
  EXPECT_EQ(assets.GetLightningMat(MatColor::Yellow)->Name(), "Glow_Yellow");
  EXPECT_EQ(assets.GetDeathParticle(MatColor::Blue), "DeathPuff_Blue");

  // Identity, not likeness: a copy with the same name is not in the list.
  EXPECT_EQ(assets.GetColor(std::make_shared<engine::Material>(*body)), -1);
  // The reverse lookup knows body materials only: a head material of the same colour gives -1, and
  // so does null.
  EXPECT_EQ(assets.GetColor(head), -1);
  EXPECT_EQ(assets.GetColor(nullptr), -1);
  // None has no slot in the lists, so asking for its materials throws instead of returning an
  // empty pair.
  EXPECT_THROW(assets.GetMat(MatColor::None), std::out_of_range);

  LevelsConfiguration levels;
  levels.CurrentColorSet = std::make_shared<ColorSet>();
  // With a single colour in the set the random pick is certain: Green is number 1, hence
  // BodyMaterials[1] below.
  levels.CurrentColorSet->Colors = {MatColor::Green};
  assets.DependencyInjection(&levels);
  EXPECT_EQ(assets.GetRandomMat().first, assets.BodyMaterials[1]);
}

TEST(LevelDataTest, BarricadeCellsAndTheirNodes) {
  // The letter b in either case, anywhere in the text, marks a barricade; other text, blank or
  // not, does not.
  const std::pair<const char*, bool> cells[] = {
      {"b", true}, {"B", true},  {"xb", true},    {"Box", true},
      {"", false}, {"x", false}, {"tree", false}, {" ", false},
  };
  for (const auto& [text, barricade] : cells)
    EXPECT_EQ(LevelData::IsBarricadeCell(text), barricade) << text;

  // 3 columns, 4 rows; the first table row is the castle's row (y = 3).
  LevelData level;
  // Table rows count down from the top while node y counts up from the bottom, so y = rows - 1 -
  // row. Row 0 of 4 is y 3, and row 2 is y 1.
  level.Decorations.Resize({3, 4});
  level.Decorations.Set(0, 0, "b");
  level.Decorations.Set(2, 0, "rock");
  level.Decorations.Set(1, 2, "B");
  EXPECT_TRUE(level.HasBarricadeAt(0, 3));
  EXPECT_FALSE(level.HasBarricadeAt(2, 3));
  EXPECT_TRUE(level.HasBarricadeAt(1, 1));
  // Node (0, 0) is the bottom row, which is empty. Reading y as a table row would find the "b" of
  // cell (0, 0) and fail here.
  EXPECT_FALSE(level.HasBarricadeAt(0, 0));
  EXPECT_EQ(level.BarricadeNodes(), (std::vector<engine::Vec2Int>{{0, 3}, {1, 1}}));
  EXPECT_THROW(level.HasBarricadeAt(3, 0), std::out_of_range);

  // Clearing wipes the text of the cells but keeps the grid's size, so coordinates stay valid
  // afterwards.
  level.ClearDecorations();
  EXPECT_TRUE(level.BarricadeNodes().empty());
  EXPECT_EQ(level.Decorations.Get(2, 0), "");
  EXPECT_EQ(level.Decorations.GridSize(), engine::Vec2Int(3, 4));
}

TEST(StringTable2DTest, ResizeKeepsOverlappingCells) {
  StringTable2D table(2, 2);
  table.Set(1, 1, "b");
  table.Set(0, 1, "x");
  // Shrinks the rows and widens the columns at once: row 1 is dropped with both its texts, and the
  // new third column starts empty.
  table.Resize({3, 1});
  EXPECT_EQ(table.GridSize(), engine::Vec2Int(3, 1));
  EXPECT_EQ(table.Get(0, 0), "");
  EXPECT_THROW(table.Get(0, 1), std::out_of_range);
  table.Resize({3, 2});
  EXPECT_EQ(table.Get(1, 1), "");  // dropped cells do not come back
  EXPECT_THROW(table.Resize({-1, 2}), std::invalid_argument);
}

TEST(GUIConfigurationTest, FirstScreenOfATypeOrNone) {
  GUIConfiguration gui;
  // Two screens share the type GameoverWin; list order decides, so the first one is found and
  // "OtherWin" is never returned.
  gui.AllGUIScreens = {{"WinPopup", GUIScreenType::GameoverWin},
                       {"GameplayScreen", GUIScreenType::Gameplay},
                       {"OtherWin", GUIScreenType::GameoverWin}};
  EXPECT_EQ(gui.GetGUIScreen(GUIScreenType::GameoverWin), "WinPopup");
  EXPECT_EQ(gui.GetGUIScreen(GUIScreenType::Gameplay), "GameplayScreen");
  EXPECT_EQ(gui.GetGUIScreen(GUIScreenType::Example), std::nullopt);
  EXPECT_FLOAT_EQ(gui.hidePopusTime, 0.7f);
  EXPECT_FLOAT_EQ(gui.winPanelDelay, 1.5f);
}

TEST(AudioConfigurationTest, SoundArraysByNumber) {
  AudioConfiguration audio;
  audio._clipsArray_0 = {"silence"};
  audio._clipsArray_19 = {"last"};
  // Compares addresses: the lookup returns a pointer to the field itself, not a copy. Valid
  // numbers run from 0 to 19, and the neighbours 20 and -1 give null instead of throwing.
  EXPECT_EQ(audio.GetSoundArray(0), &audio._clipsArray_0);
  EXPECT_EQ(*audio.GetSoundArray(19), std::vector<std::string>{"last"});
  EXPECT_EQ(audio.GetSoundArray(7), &audio._clipsArray_7);
  EXPECT_EQ(audio.GetSoundArray(20), nullptr);
  EXPECT_EQ(audio.GetSoundArray(-1), nullptr);
}

TEST(ConfigurationTest, ResourcePathDropsTheWordConfiguration) {
  EXPECT_EQ(Configuration::ResourcePath("LevelsConfiguration"), "_Configuration/Levels");
  EXPECT_EQ(Configuration::ResourcePath("GameplayConfiguration"), "_Configuration/Gameplay");
  // The load request takes its path from the type by the same rule, so renaming a configuration
  // class would also change where it is looked for.
  EXPECT_EQ(Configuration::LoadAsync<LevelsConfiguration>().path, "_Configuration/Levels");
}

// The console's level shortcuts keep the record one the next start reads:
// Skip at the last level the progress counts changes nothing (an import at
// the top level once made it write Level 1,000,000,001, a file the start then
// refused), and a reset to the first level takes the levels done with it.
TEST(LevelsConfigurationTest, TheLevelShortcutsKeepTheProgressReadable) {
  testsupport::ScratchDir dir;
  engine::Paths::SetPersistentDataPath(dir.Path());
  std::vector<std::string> warnings;
  engine::Log::SetMirrorToStderr(false);
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
  });
  PlayerProgress top;
  // One below the limit, so the first skip lands exactly on MAX_LEVEL and only the second has
  // nowhere to go.
  top.Level = PlayerProgress::MAX_LEVEL - 1;
  top.globalLevelDoneCount = PlayerProgress::MAX_LEVEL - 1;
  top.IsLevelSaved = true;
  top.GameData = std::make_shared<GameData>("Level_04", 7, 12, 0);
  PlayerProgressHelper::SavePlayerProgress(top);

  LevelsConfiguration console;
  console.SkipToNextLevel();
  PlayerProgress after = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(after.Level, PlayerProgress::MAX_LEVEL);
  EXPECT_EQ(after.globalLevelDoneCount, PlayerProgress::MAX_LEVEL);
  // The half-played level saved above belongs to the level just skipped, so the skip must drop its
  // saved flag.
  EXPECT_FALSE(after.IsLevelSaved);
  EXPECT_TRUE(warnings.empty());

  // Keeps the file's full text, so the comparison after the second skip catches a change in any
  // field, not just the level.
  const std::string file = dir.Read(PlayerProgressHelper::FILE_NAME);
  console.SkipToNextLevel();
  EXPECT_EQ(dir.Read(PlayerProgressHelper::FILE_NAME), file);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nothing skipped"), std::string::npos) << warnings[0];
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, PlayerProgress::MAX_LEVEL);
  EXPECT_FALSE(dir.Has(std::string(PlayerProgressHelper::FILE_NAME) + ".corrupt"));

  console.ResetToFirstLevel();
  after = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(after.Level, 0);
  EXPECT_EQ(after.globalLevelDoneCount, 0);
  // The code of the reset progress imports.
  std::string code, problem;
  ASSERT_TRUE(PlayerProgressHelper::ExportCode(code, problem)) << problem;
  EXPECT_TRUE(PlayerProgressHelper::ImportCode(code, problem)) << problem;

  // The subscriber holds a reference to the local warnings list, so it must be removed before the
  // test returns.
  engine::Log::Unsubscribe(id);
  engine::Log::SetMirrorToStderr(true);
  engine::Paths::SetPersistentDataPath("");
}

TEST(GameplayConfigurationTest, ClearAllGameFilesRemovesProgressAndPrefs) {
  testsupport::ScratchDir dir;
  engine::Paths::SetPersistentDataPath(dir.Path());
  // Preferences are kept in memory, so they are reloaded after the path changes to start from this
  // folder's contents.
  engine::Preferences::Reload();
  engine::Preferences::SetInt("seen", 1);
  engine::Preferences::Save();
  dir.Write("kivpp", "progress");
  std::vector<std::string> infos;
  engine::Log::SetMirrorToStderr(false);
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Log) infos.push_back(m.text);
  });

  GameplayConfiguration().ClearAllGameFiles();
  EXPECT_FALSE(dir.Has("kivpp"));
  // Reloading makes the next check ask what is left on disk; a clear that only emptied memory
  // would bring the key back here.
  engine::Preferences::Reload();
  EXPECT_FALSE(engine::Preferences::HasKey("seen"));
  // Compared before the second clear, whose own log lines would otherwise join the list.
  EXPECT_EQ(infos, std::vector<std::string>{"All data cleared!"});
  GameplayConfiguration().ClearAllGameFiles();  // nothing left to delete is fine

  engine::Log::Unsubscribe(id);
  engine::Log::SetMirrorToStderr(true);
  engine::Paths::SetPersistentDataPath("");
}

TEST(GameplayConfigurationTest, ConsoleExportsAndImportsTheProgressCode) {
  testsupport::ScratchDir dir;
  engine::Paths::SetPersistentDataPath(dir.Path());
  PlayerProgress played;
  played.Level = 6;
  played.TutorialDone = true;
  PlayerProgressHelper::SavePlayerProgress(played);
  std::vector<std::string> lines;
  engine::Log::SetMirrorToStderr(false);
  // Collects messages of every type, since the code must stay out of warnings and errors as well
  // as plain lines.
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) { lines.push_back(m.text); });

  GameplayConfiguration console;
  console.ExportProgress();
  const std::string code = console.PlayerProgressCode;
  ASSERT_EQ(code.rfind("TF1-", 0), 0u) << code;
  // Shared where a player can paste it, in a file of its own: the log's
  // shared file is left alone, and the code is in no log line (the log is
  // uploaded).
  EXPECT_EQ(dir.Read(GameplayConfiguration::PROGRESS_CODE_FILE), code);
  EXPECT_FALSE(dir.Has(engine::Share::FILE_NAME));
  for (const std::string& line : lines) EXPECT_EQ(line.find(code), std::string::npos) << line;
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Progress code exported: Saved to " +
                          dir.File(GameplayConfiguration::PROGRESS_CODE_FILE)),
            lines.end());

  PlayerProgressHelper::SavePlayerProgress(PlayerProgress());  // progress lost
  // One character short, the code must be refused. The saved progress was just reset to level 0,
  // so reading 0 afterwards shows that the refused import wrote nothing.
  console.PlayerProgressCode = code.substr(0, code.size() - 1);
  console.ImportProgress();
  EXPECT_NE(lines.back().find("not imported, the progress is unchanged"), std::string::npos)
      << lines.back();
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 0);

  console.PlayerProgressCode = code;
  console.ImportProgress();
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 6);
  EXPECT_TRUE(PlayerProgressHelper::ReadPlayerProgress().TutorialDone);

  engine::Log::Unsubscribe(id);
  engine::Log::SetMirrorToStderr(true);
  engine::Paths::SetPersistentDataPath("");
}

TEST(GameplayConfigurationTest, StarsFollowTheCastlesHitPoints) {
  GameplayConfiguration g;  // two from half the castle, three from four fifths
  struct Case {
    int hp, max, stars;
  };
  // Both thresholds include their own value: 8 of 10 and 4 of 5 are exactly four fifths and earn
  // three stars, and 5 of 10 earns two. A castle with a maximum of 0 still gets one star.
  const Case cases[] = {{10, 10, 3}, {8, 10, 3}, {7, 10, 2}, {5, 10, 2},
                        {4, 10, 1},  {1, 10, 1}, {4, 5, 3},  {0, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(g.StarsFor(c.hp, c.max), c.stars) << c.hp << " of " << c.max;
  // The thresholds are read from the fields at each call: 9 of 10 now misses the full health
  // needed for three stars, and 2 of 10 falls below 0.3.
  g.TwoStarsHealth = 0.3f;
  g.ThreeStarsHealth = 1.0f;
  EXPECT_EQ(g.StarsFor(9, 10), 2);
  EXPECT_EQ(g.StarsFor(10, 10), 3);
  EXPECT_EQ(g.StarsFor(2, 10), 1);
}
