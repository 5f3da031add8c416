// Loading content folders: a small valid one, each kind of problem on a copy
// of it (reported with file and field), several problems at once, and the
// game's own content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/ContentLoader.h"
#include "core/content/ContentRanges.h"
#include "platform/core/Log.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"
#include "types/LookNames.h"
#include "types/TemplateNames.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const std::string kFixtures = TAPFORT_FIXTURES_DIR;
// Tests that only read load this folder in place; those that write go through ContentCopy. The
// expectations below, such as three levels or five body materials, are counted from its files, so
// a change there has to be matched in the cases.
const std::string kMinimal = kFixtures + "/content_min";

// Every problem starts on a new line, so a failed assertion lists them below its own text. An
// empty list gives an empty string.
std::string Describe(const std::vector<ContentProblem>& problems) {
  std::string text;
  for (const auto& p : problems) text += "\n  " + p.ToString();
  return text;
}

// A copy of the minimal content that a test may damage.
class ContentCopy {
 public:
  // Copies the whole tree into a scratch folder that already exists, so its contents are merged
  // in. Every instance starts from undamaged files, which keeps the change of one case out of the
  // next.
  ContentCopy() {
    fs::copy(kMinimal, dir.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Takes a name relative to _Configuration, subfolder and extension included, such as
  // "Levels/First.json". The loader reports files with that prefix, so expected names spell it
  // out.
  std::string Path(const std::string& file) const { return dir.File("_Configuration/" + file); }
  // Reads the file, lets the caller change the parsed tree in place and writes it back. The file
  // must still be valid JSON, because the parse throws otherwise; use Replace to write text that
  // is not.
  void Edit(const std::string& file, const std::function<void(Json&)>& change) const {
    Json json = Json::parse(std::ifstream(Path(file)));
    change(json);
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // loader opens the file.
    std::ofstream(Path(file), std::ios::trunc) << json.dump(1);
  }
  // Writes the text as it is, without parsing it, so a case can produce malformed JSON or a file
  // whose top level is not an object.
  void Replace(const std::string& file, const std::string& text) const {
    std::ofstream(Path(file), std::ios::trunc) << text;
  }
  void Remove(const std::string& file) const { fs::remove(Path(file)); }
  // Reads the folder as it is at the time of the call, so every change has to be made before it.
  ContentLoader Load() const { return ContentLoader::FromFolder(dir.Path()); }

 private:
  // The const methods above change files on disk and not this member, which lets the cases take
  // the copy by const reference.
  testsupport::ScratchDir dir;
};

// Builds a table row in which only the last cell carries text: Row(3, "b") is three cells with "b"
// in column 2, and Row(6) is six blank ones. The width is the caller's choice, so a row can fit
// the grid or deliberately miss it.
Json Row(int columns, const char* last = "") {
  Json row = Json::array();
  for (int i = 0; i < columns; ++i) row.push_back(i == columns - 1 ? last : "");
  return row;
}

}  // namespace

TEST(ContentLoaderTest, MinimalContentLoadsWithEveryValueInPlace) {
  ContentLoader loader = ContentLoader::FromFolder(kMinimal);
  // Stops here on failure, since the next line dereferences the content.
  ASSERT_TRUE(loader.Ok()) << Describe(loader.Problems());
  const GameContent& c = *loader.Content();

  ASSERT_EQ(c.Levels->Levels.size(), 3u);
  EXPECT_EQ(c.Levels->Levels[0], c.Levels->Levels[2]);  // a level listed twice is one asset
  EXPECT_EQ(c.Levels->LevelRepeatStartIndex, 1);
  EXPECT_EQ(c.Levels->MaxHP, 5);
  EXPECT_EQ(c.Levels->CurrentColorSet, nullptr);

  const LevelData& first = *c.Levels->Levels[0];
  EXPECT_EQ(first.Name(), "First");
  EXPECT_EQ(first.Level, TemplateNames::LEVEL_SMALL);
  // The level holds the same colour set object as the lookup by name, not one with equal contents.
  EXPECT_EQ(first.ColorSet, c.ColorSets.at("Duo"));
  EXPECT_EQ(first.ColorSet->Colors, (std::vector<MatColor>{MatColor::Blue, MatColor::Red}));
  EXPECT_EQ(first.Decorations.GridSize(), engine::Vec2Int(3, 4));
  // First table row is next to the castle: "b" at (0, 3); "B" two rows down at (1, 1).
  EXPECT_EQ(first.BarricadeNodes(), (std::vector<engine::Vec2Int>{{0, 3}, {1, 1}}));
  // Get takes a column and a table row, while barricade nodes count y from the other end: y = 4 -
  // 1 - row. Row 0 is therefore y 3, and the "B" in row 2 ends up at y 1.
  EXPECT_EQ(first.Decorations.Get(2, 0), "tree");
  EXPECT_EQ(c.Levels->Levels[1]->VikingsFrequency, 4);
  // A level file that names no look (as every file did before looks) is a meadow.
  EXPECT_EQ(first.Look, "");

  // 8 is 1 << 3, the bit of layer 3 that the loader insists on.
  EXPECT_EQ(c.Gameplay->InputLayerMask, 8);
  EXPECT_FLOAT_EQ(c.Gameplay->FlyightDuration, 0.45f);
  EXPECT_EQ(c.Gameplay->CameraOffset, engine::Vec3(0, 10, -5));
  // Guards the index 3 used below.
  ASSERT_EQ(c.Assets->BodyMaterials.size(), 5u);
  EXPECT_EQ(c.Assets->BodyMaterials[3], c.Materials.at("Body_Red"));
  // The reverse of the line above: from a material back to its index in the per-colour array.
  EXPECT_EQ(c.Assets->GetColor(c.Materials.at("Body_Red")), 3);
  EXPECT_EQ(c.Materials.at("Glow")->Shader(), "glow");
  // The expected alpha is the byte 0xCC over 255, that is 204 / 255 = 0.8.
  EXPECT_FLOAT_EQ(c.Materials.at("Glow")->Color().a, 0xCC / 255.0f);
  EXPECT_EQ(c.Assets->GetDeathParticle(MatColor::Yellow), TemplateNames::DEATH_PUFF_YELLOW);
  EXPECT_EQ(c.GUI->GetGUIScreen(GUIScreenType::GameoverWin), "WinPopup");
  EXPECT_FLOAT_EQ(c.GUI->showScreenTime, 0.25f);  // given
  EXPECT_FLOAT_EQ(c.GUI->hideScreenTime, 0.7f);   // left at its default
  EXPECT_EQ(*c.Audio->GetSoundArray(1), std::vector<std::string>{"jump"});
  EXPECT_EQ(c.Configurations().size(), 6u);
  EXPECT_EQ(c.Levels->Name(), "LevelsConfiguration");
}

// Table-driven: every case damages a fresh copy in one way and must produce exactly one problem. A
// change that also breaks a second rule fails its case, so an edit has to keep the rest of the
// folder consistent, as the grid cases show.
TEST(ContentLoaderTest, EachKindOfProblemIsReportedWithFileAndField) {
  struct Case {
    const char* what;
    std::function<void(const ContentCopy&)> damage;
    std::string file;
    // The path inside the JSON, with dots for members and zero-based brackets for array entries.
    // It stays empty when the file as a whole is at fault, for instance missing or malformed.
    std::string field;
    // Only a part of the message; the check searches for it, so the wording around it may change.
    std::string message;
  };
  const std::string levelsFile = "_Configuration/LevelsConfiguration.json";
  const std::string first = "_Configuration/Levels/First.json";
  const std::string second = "_Configuration/Levels/Second.json";
  const std::string assets = "_Configuration/AssetsConfiguration.json";
  const std::string gameplay = "_Configuration/GameplayConfiguration.json";
  const std::vector<Case> cases = {
      {"missing file", [](auto& c) { c.Remove("GameplayConfiguration.json"); }, gameplay, "",
       "file not found"},
      {"malformed JSON",
       [](auto& c) { c.Replace("AssetsConfiguration.json", "{\"EnemyPrefab\": "); }, assets, "",
       "malformed JSON"},
      {"not an object", [](auto& c) { c.Replace("EditorConfiguration.json", "[]"); },
       "_Configuration/EditorConfiguration.json", "", "JSON object"},
      {"missing field",
       [](auto& c) {
         // A required field has no fallback, unlike hideScreenTime, which keeps its default when
         // the file leaves it out.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j.erase("FlyightDuration"); });
       },
       gameplay, "FlyightDuration", "missing"},
      {"text for an integer",
       [](auto& c) {
         // Digits in quotes are not converted to a number.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["MinComboToShow"] = "3"; });
       },
       gameplay, "MinComboToShow", "expected an integer"},
      {"decimal for an integer",
       [](auto& c) { c.Edit("LevelsConfiguration.json", [](Json& j) { j["MaxHP"] = 10.5; }); },
       levelsFile, "MaxHP", "expected an integer"},
      {"mistyped vector member",
       [](auto& c) {
         // A boolean does not pass as a number, and the field path reaches down to the single
         // member of the vector.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["CameraOffset"]["z"] = true; });
       },
       gameplay, "CameraOffset.z", "expected a number"},
      {"unknown template",
       [](auto& c) {
         c.Edit("AssetsConfiguration.json", [](Json& j) { j["EnemyPrefab"] = "Goblin"; });
       },
       assets, "EnemyPrefab", "unknown template 'Goblin'"},
      {"unknown death effect",
       [](auto& c) {
         c.Edit("AssetsConfiguration.json", [](Json& j) { j["DeathParticles"][2] = "Confetti"; });
       },
       assets, "DeathParticles[2]", "unknown template"},
      {"unknown level template",
       [](auto& c) { c.Edit("Levels/First.json", [](Json& j) { j["Level"] = "Level_Huge"; }); },
       first, "Level", "unknown level template"},
      {"unknown material",
       [](auto& c) {
         c.Edit("AssetsConfiguration.json", [](Json& j) { j["BodyMaterials"][2] = "Body_Teal"; });
       },
       assets, "BodyMaterials[2]", "unknown material 'Body_Teal'"},
      {"per-colour array short",
       [](auto& c) {
         // Removes the fifth entry. json::erase throws on an index past the end, so the fixture
         // must hold all five for this case to work.
         c.Edit("AssetsConfiguration.json", [](Json& j) { j["HeadMaterials"].erase(4); });
       },
       assets, "HeadMaterials", "expected 5 entries"},
      {"unknown colour",
       [](auto& c) { c.Replace("ColorSets/Duo.json", R"({"Colors": ["Blue", "Pink"]})"); },
       "_Configuration/ColorSets/Duo.json", "Colors[1]", "unknown colour 'Pink'"},
      {"None as a colour",
       [](auto& c) { c.Replace("ColorSets/Duo.json", R"({"Colors": ["None"]})"); },
       "_Configuration/ColorSets/Duo.json", "Colors[0]", "not an enemy colour"},
      {"empty colour set", [](auto& c) { c.Replace("ColorSets/Spare.json", R"({"Colors": []})"); },
       "_Configuration/ColorSets/Spare.json", "Colors", "empty"},
      {"unknown colour set",
       [](auto& c) { c.Edit("Levels/Second.json", [](Json& j) { j["ColorSet"] = "Rainbow"; }); },
       second, "ColorSet", "unknown colour set 'Rainbow'"},
      {"unknown material name in materials",
       [](auto& c) {
         c.Edit("Materials.json", [](Json& j) { j["Materials"][7]["Color"] = "grey"; });
       },
       "_Configuration/Materials.json", "Materials[7].Color", "#rrggbb"},
      {"missing level file",
       [](auto& c) {
         // The fixture lists three levels, so the new name becomes Levels[3]. The problem is filed
         // under the file that cannot be found, and the message says which entry asked for it.
         c.Edit("LevelsConfiguration.json", [](Json& j) { j["Levels"].push_back("Third"); });
       },
       "_Configuration/Levels/Third.json", "", "named by " + levelsFile + " Levels[3]"},
      {"enemies to defeat not positive",
       [](auto& c) { c.Edit("Levels/First.json", [](Json& j) { j["EnemiesToDefeat"] = 0; }); },
       first, "EnemiesToDefeat", "must be positive"},
      {"a look the game does not draw",
       [](auto& c) { c.Edit("Levels/First.json", [](Json& j) { j["Look"] = "Jungle"; }); }, first,
       "Look", "unknown look 'Jungle' (Meadow, Autumn, Desert, Snow, Dusk)"},
      {"a look that is not a name",
       [](auto& c) { c.Edit("Levels/First.json", [](Json& j) { j["Look"] = 3; }); }, first, "Look",
       ""},
      {"vikings without a frequency",
       [](auto& c) { c.Edit("Levels/Second.json", [](Json& j) { j["VikingsFrequency"] = 0; }); },
       second, "VikingsFrequency", "positive on a level with vikings"},
      {"repeat index past the levels",
       [](auto& c) {
         // With three levels the valid indexes are 0 to 2, so 3 is the first value past the end.
         c.Edit("LevelsConfiguration.json", [](Json& j) { j["LevelRepeatStartIndex"] = 3; });
       },
       levelsFile, "LevelRepeatStartIndex", "between 0 and 2"},
      {"table with a row too many",
       [](auto& c) {
         // The added row has the right width of 3, so the row count, 4 + 1 = 5, is the only thing
         // wrong.
         c.Edit("Levels/First.json", [](Json& j) { j["Decorations"]["Rows"].push_back(Row(3)); });
       },
       first, "Decorations.Rows", "GridSize says 4 rows, found 5"},
      {"table row too short",
       [](auto& c) {
         // Replaces a row and does not add one, so the count still matches and only the width is
         // off.
         c.Edit("Levels/First.json", [](Json& j) { j["Decorations"]["Rows"][1] = Row(2); });
       },
       first, "Decorations.Rows[1]", "GridSize says 3 columns, found 2"},
      {"table cell not a text",
       [](auto& c) {
         // The field names the table row first and then the column.
         c.Edit("Levels/First.json", [](Json& j) { j["Decorations"]["Rows"][2][0] = 1; });
       },
       first, "Decorations.Rows[2][0]", "expected a text"},
      {"grid too big for its template",
       [](auto& c) {
         c.Edit("Levels/First.json", [](Json& j) {
           // Every row is widened along with GridSize, so the table agrees with itself and only
           // the template's limit of 5 columns is broken.
           j["Decorations"]["GridSize"]["x"] = 6;
           for (auto& row : j["Decorations"]["Rows"]) row = Row(6);
         });
       },
       first, "Decorations.GridSize", "does not fit Level_Small (up to 5 x 7)"},
      {"barricade in the entry row",
       [](auto& c) {
         // Row 3 is the last of four, which is y = 0, the row where enemies come in. The "b" sits
         // in column 2, hence [3][2].
         c.Edit("Levels/First.json", [](Json& j) { j["Decorations"]["Rows"][3] = Row(3, "b"); });
       },
       first, "Decorations.Rows[3][2]", "entry row"},
      {"formation taller than the grid",
       [](auto& c) { c.Edit("Levels/First.json", [](Json& j) { j["StartHeight"] = 5; }); }, first,
       "StartHeight", "between 1 and the grid's 4 rows"},
      {"tap mask without the input layer",
       [](auto& c) {
         // 16 is 1 << 4, so the mask selects layer 4 and leaves the bit of layer 3 (8) clear.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["InputLayerMask"] = 16; });
       },
       gameplay, "InputLayerMask", "must select layer 3"},
      {"combo tier below the banner",
       [](auto& c) {
         // The three thresholds must not decrease: MinComboToShow (3), then MinComboForGreat (6),
         // then MinComboForMega. Lowering the middle one to 2 breaks only its lower side.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["MinComboForGreat"] = 2; });
       },
       gameplay, "MinComboForGreat", "at least MinComboToShow (3), is 2"},
      {"top combo tier below the middle one",
       [](auto& c) {
         // 5 is still above MinComboToShow, but it is compared with the tier right below it, which
         // is 6.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["MinComboForMega"] = 5; });
       },
       gameplay, "MinComboForMega", "at least MinComboForGreat (6), is 5"},
      {"combo tier missing",
       [](auto& c) {
         // An absent tier gives the one problem "missing"; the order check must not add a second
         // one about a value that was never read.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j.erase("MinComboForMega"); });
       },
       gameplay, "MinComboForMega", "missing"},
      {"run speed below one",
       [](auto& c) {
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["RunSpeedMultiplier"] = 0.5; });
       },
       gameplay, "RunSpeedMultiplier", "at least 1"},
      {"unknown screen type",
       [](auto& c) {
         c.Edit("GUIConfiguration.json",
                [](Json& j) { j["AllGUIScreens"][1]["GUIScreenType"] = "Shop"; });
       },
       "_Configuration/GUIConfiguration.json", "AllGUIScreens[1].GUIScreenType",
       "unknown screen type 'Shop'"},
      {"clip array missing",
       [](auto& c) {
         // An absent array is a problem of its own and is not taken for an empty one.
         c.Edit("AudioConfiguration.json", [](Json& j) { j.erase("_clipsArray_19"); });
       },
       "_Configuration/AudioConfiguration.json", "_clipsArray_19", "missing"},
      {"clip without a recipe",
       [](auto& c) {
         // The array is empty in the fixture, so the added clip is entry 0. A clip name has to
         // match a key under Recipes.
         c.Edit("AudioConfiguration.json", [](Json& j) { j["_clipsArray_3"].push_back("jmup"); });
       },
       "_Configuration/AudioConfiguration.json", "_clipsArray_3[0]", "no recipe named 'jmup'"},
      {"misspelt recipe field",
       [](auto& c) {
         // The misspelt member is added beside the recipe's existing ones. It is reported rather
         // than skipped, so a typing error cannot silently leave a sound unchanged.
         c.Edit("AudioConfiguration.json", [](Json& j) { j["Recipes"]["jump"]["Sustian"] = 0.1; });
       },
       "_Configuration/AudioConfiguration.json", "Recipes.jump.Sustian", "unknown recipe field"},
      {"unknown wave",
       [](auto& c) {
         c.Edit("AudioConfiguration.json", [](Json& j) { j["Recipes"]["jump"]["Wave"] = "Pulse"; });
       },
       "_Configuration/AudioConfiguration.json", "Recipes.jump.Wave", "unknown wave 'Pulse'"},
      {"recipe number out of range",
       [](auto& c) {
         // A whole number is accepted by type here, so the complaint is about its size.
         c.Edit("AudioConfiguration.json", [](Json& j) { j["Recipes"]["jump"]["Volume"] = 2; });
       },
       "_Configuration/AudioConfiguration.json", "Recipes.jump.Volume", "out of range"},
      {"unknown pitch type",
       [](auto& c) {
         c.Edit("AudioConfiguration.json", [](Json& j) { j["Pitch"]["Jump"] = "Shrill"; });
       },
       "_Configuration/AudioConfiguration.json", "Pitch.Jump", "unknown pitch type 'Shrill'"},
      {"a tune with a bad note",
       [](auto& c) {
         c.Edit("AudioConfiguration.json", [](Json& j) {
           // nlohmann reads a braced list of pairs that start with a string as an object; the
           // extra braces around the voice make Voices an array of one. The notes split at spaces
           // and count from 0: "C4" is step 0, "-" step 1 and "Q4" step 2.
           j["Music"] = {{"StepSeconds", 0.3},
                         {"Voices", {{{"Instrument", {{"Wave", "Sine"}}}, {"Notes", "C4 - Q4"}}}}};
         });
       },
       "_Configuration/AudioConfiguration.json", "Music.Voices", "step 2: 'Q4'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so it is undamaged for each case and still there while the loader
    // reads it.
    ContentCopy copy;
    c.damage(copy);
    ContentLoader loader = copy.Load();
    // The access to entry 0 below needs this to hold. A failure leaves the whole test, so later
    // cases do not run until this one is mended.
    ASSERT_EQ(loader.Problems().size(), 1u) << Describe(loader.Problems());
    const ContentProblem& p = loader.Problems()[0];
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.field, c.field);
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
  }
}

TEST(ContentLoaderTest, AllProblemsAreCollectedAndTheCheckPrintsThemOnePerLine) {
  // This folder has six faults, each in a different file, so the count also shows that one bad
  // file does not end the load.
  const std::string broken = kFixtures + "/content_broken";
  ContentLoader loader = ContentLoader::FromFolder(broken);
  std::vector<std::string> lines;
  for (const auto& p : loader.Problems()) lines.push_back(p.ToString());
  // Sorted so that the test does not depend on the order in which the loader visits the files.
  std::sort(lines.begin(), lines.end());
  // Also keeps the loop below inside the six expected entries.
  ASSERT_EQ(lines.size(), 6u) << Describe(loader.Problems());
  // Listed in byte order to match the sort: capitals come before small letters, so
  // "GUIConfiguration" stands ahead of "GameplayConfiguration".
  const char* expectedStarts[] = {
      "_Configuration/AssetsConfiguration.json: EnemyPrefab: unknown template",
      "_Configuration/ColorSets/Empty.json: Colors: the colour set is empty",
      "_Configuration/GUIConfiguration.json: malformed JSON",
      "_Configuration/GameplayConfiguration.json: SpawnInterval: missing",
      "_Configuration/Levels/First.json: EnemiesToDefeat: must be positive",
      "_Configuration/Levels/Second.json: VikingsFrequency: must be positive",
  };
  // rfind with position 0 can match only at the very start, so this is a test for a prefix and the
  // rest of the line is free.
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind(expectedStarts[i], 0), 0u) << lines[i];

  std::ostringstream out;
  // The return value is 2 when there are problems and 0 when there are none, as the test of the
  // game's content expects.
  EXPECT_EQ(ContentLoader::CheckContent(broken, out), 2);
  const std::string printed = out.str();
  // Six line ends for six problems: the check prints no heading or summary around them.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 6);
  EXPECT_THROW(ContentLoader::LoadOrThrow(broken), std::runtime_error);

  std::ostringstream missing;
  // A folder that does not exist gives the same code as bad content, so only the text tells the
  // two apart.
  EXPECT_EQ(ContentLoader::CheckContent(kFixtures + "/no_such_folder", missing), 2);
  EXPECT_NE(missing.str().find("content folder not found"), std::string::npos);
}

TEST(ContentLoaderTest, StaticLoadsReadTheResourcesFolder) {
  // The static Load functions take no folder; they read from this setting, so it has to be made
  // first.
  engine::Paths::SetResourcesPath(kMinimal);
  auto levels = Configuration::Load<LevelsConfiguration>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->Levels.size(), 3u);
  EXPECT_NE(Configuration::Load<GameplayConfiguration>(), nullptr);
  EXPECT_EQ(Configuration::Load("LevelData"), nullptr);  // not a configuration asset
  // The request is already done when it comes back, with no frame or wait in between. Its path
  // drops the word Configuration from the type's name.
  auto request = Configuration::LoadAsync<GUIConfiguration>();
  EXPECT_EQ(request.path, "_Configuration/GUI");
  EXPECT_TRUE(request.isDone);
  // The request holds a base pointer; the cast gives null if an asset of another type was loaded.
  EXPECT_NE(std::dynamic_pointer_cast<GUIConfiguration>(request.asset), nullptr);

  // The next load is meant to fail, so its log output is kept off the test's stderr and switched
  // on again afterwards.
  engine::Log::SetMirrorToStderr(false);
  engine::Paths::SetResourcesPath(kFixtures + "/content_broken");
  // The broken folder lacks SpawnInterval in this file. The static load answers with null, where
  // LoadOrThrow throws.
  EXPECT_EQ(Configuration::Load<GameplayConfiguration>(), nullptr);
  engine::Log::SetMirrorToStderr(true);
  // The setting is static and outlasts the test; left as it was, later tests in the same process
  // would read the broken folder.
  engine::Paths::SetResourcesPath("");
}

// The shipped content: loads clean, and keeps the promises the game's flow
// depends on (a plain tutorial first, the special enemies next, a curve up to
// five colours and the largest grid).
TEST(ContentLoaderTest, GameContentLoadsCleanAndKeepsItsCurve) {
  std::ostringstream out;
  ASSERT_EQ(ContentLoader::CheckContent(engine::Paths::DefaultResourcesPath(), out), 0)
      << out.str();
  auto content = ContentLoader::LoadOrThrow(engine::Paths::DefaultResourcesPath());
  const auto& levels = content->Levels->Levels;
  EXPECT_EQ(out.str(), "content ok: " + std::to_string(levels.size()) + " levels\n");
  // Needed before levels[0] is used.
  ASSERT_GE(levels.size(), 20u);

  const LevelData& tutorial = *levels[0];
  EXPECT_EQ(tutorial.ColorSet->ColorsCount(), 2);
  EXPECT_EQ(tutorial.Level, TemplateNames::LEVEL_SMALL);
  EXPECT_EQ(tutorial.VikingsToDefeat, 0);
  EXPECT_TRUE(tutorial.BarricadeNodes().empty());
  // Above 1, so the cycle after the last level comes back neither to the tutorial nor to the level
  // after it.
  EXPECT_GT(content->Levels->LevelRepeatStartIndex, 1);

  int mostColours = 0, largestRows = 0;
  bool vikings = false, barricades = false;
  for (const auto& level : levels) {
    // A set, because a colour listed twice adds no variety and must count once.
    std::set<MatColor> distinct(level->ColorSet->Colors.begin(), level->ColorSet->Colors.end());
    mostColours = std::max<int>(mostColours, distinct.size());
    largestRows = std::max(largestRows, level->Decorations.GridSize().y);
    vikings |= level->VikingsToDefeat > 0;
    barricades |= !level->BarricadeNodes().empty();
  }
  // An exact match: some level reaches five colours and none goes beyond.
  EXPECT_EQ(mostColours, 5);
  EXPECT_EQ(largestRows, 10);
  EXPECT_TRUE(vikings);
  EXPECT_TRUE(barricades);

  // The curve: at least 120 levels in every look, every fifth from Level_10
  // hard, and play loops back to a breather so the cycle keeps the sawtooth.
  ASSERT_GE(levels.size(), 120u);
  std::set<std::string> looks;
  for (size_t i = 0; i < levels.size(); ++i) {
    // A level without a look counts as a meadow, so it must not enter the set as a name of its
    // own.
    looks.insert(levels[i]->Look.empty() ? LookNames::MEADOW : levels[i]->Look);
    // i is zero-based: Level_10 is i = 9, where (9 + 1) % 5 is 0, and the next hard one is i = 14.
    // i = 4 also passes the division, so the lower bound keeps it out. The comparison fails for a
    // missing flag as well as for a surplus one.
    EXPECT_EQ(levels[i]->Hard, i >= 9 && (i + 1) % 5 == 0) << levels[i]->Name();
  }
  EXPECT_EQ(looks.size(), LookNames::ALL.size());
  const size_t repeat = static_cast<size_t>(content->Levels->LevelRepeatStartIndex);
  // Protects the index repeat - 1 in the next line from wrapping round.
  ASSERT_GT(repeat, 0u);
  // Hard levels are five apart, so the level after a hard one is not hard. Checking the one before
  // the repeat point therefore shows that the cycle restarts on an easier level.
  EXPECT_TRUE(levels[repeat - 1]->Hard);

  // Every level plays differently: two that differ only in their length
  // (EnemiesToDefeat) would be the same level twice.
  std::map<std::string, std::string> alike;
  for (const auto& level : levels) {
    std::ostringstream play;
    // The separators keep neighbouring numbers apart: without them heights and counts of 1 and 12
    // would read the same as 11 and 2.
    play << level->Level << '|' << level->StartHeight << '|' << level->VikingsToDefeat << '|'
         << level->VikingsFrequency << '|';
    // The colours are written in list order, so the same colours in another order make a different
    // key.
    for (MatColor c : level->ColorSet->Colors) play << static_cast<int>(c) << ',';
    const engine::Vec2Int size = level->Decorations.GridSize();
    play << '|' << size.x << 'x' << size.y << '|';
    for (int row = 0; row < size.y; ++row)
      for (int column = 0; column < size.x; ++column)
        play << level->Decorations.Get(column, row) << ',';
    // emplace keeps the earlier entry when the key exists, so first->second is the name of the
    // level that this one repeats. Look and Hard are not in the key: a change of scenery alone
    // does not make a level different.
    const auto [first, added] = alike.emplace(play.str(), level->Name());
    EXPECT_TRUE(added) << level->Name() << " differs from " << first->second
                       << " only in its length";
  }

  const auto& g = *content->Gameplay;
  EXPECT_LT(g.FlyightDuration, 1.0f);
  // Only two bits are looked at: layer 3 must be selected and layer 0 must not. The other layers
  // are free.
  EXPECT_EQ(g.InputLayerMask & 0b1001, 0b1000);
}

// Every bound of the range table is enforced on the field it names: a value
// just outside it, on either side, is the one problem of an otherwise good
// folder. A row naming a field no reader reads fails here.
TEST(ContentLoaderTest, EveryBoundOfTheRangeTableIsEnforcedOnItsField) {
  for (const ContentRange& range : ContentRanges::All()) {
    std::string kind = range.kind;
    // Levels have no single file of their kind, so First.json stands for them; for the others the
    // kind is also the file name.
    std::string file = kind == ContentRanges::LEVEL_KIND ? "Levels/First.json" : kind + ".json";
    // An exclusive minimum is itself out of range, so it is used unchanged; an inclusive one needs
    // the next lower value. An inclusive minimum of 1 is tried with 0, and an exclusive 0 with 0
    // itself.
    std::vector<double> outside = {range.minExclusive ? range.min : range.min - 1};
    // A row without an upper limit has no value above it to try.
    if (range.max != ContentRange::NO_LIMIT) outside.push_back(range.max + 1);
    for (double value : outside) {
      SCOPED_TRACE(kind + " " + range.field + " = " + std::to_string(value));
      ContentCopy copy;
      copy.Edit(file, [&](Json& j) {
        // Members the fixture leaves out (optional objects) are added whole,
        // every other member of the table under the same object in range.
        std::string parent = range.field;
        // Keeps what stands before the last dot, so "A.B" gives "A". A field without a dot gives
        // an empty parent, and the loop below then adds nothing.
        parent = parent.substr(0, parent.rfind('.') == std::string::npos ? 0 : parent.rfind('.'));
        for (const ContentRange& other : ContentRanges::All()) {
          std::string field = other.field;
          // The dot belongs to the comparison: without it a parent "A" would also match the
          // members of "AB".
          if (other.kind != kind || parent.empty() || field.rfind(parent + ".", 0) != 0) continue;
          // operator[] with a pointer creates the object if the fixture has none, so the other
          // members have somewhere to go.
          Json& object = j[Json::json_pointer("/" + parent)];
          std::string member = field.substr(parent.size() + 1);
          // Whole numbers are read as integers or decimals alike.
          if (!object.contains(member))
            object[member] = static_cast<int64_t>(other.min) + (other.minExclusive ? 1 : 0);
        }
        // Written after the loop, which may have filled this very field with a good value; the bad
        // one has to come last. Dots become slashes, so "CameraOffset.z" is addressed as
        // /CameraOffset/z.
        std::string pointer = range.field;
        std::replace(pointer.begin(), pointer.end(), '.', '/');
        j[Json::json_pointer("/" + pointer)] = static_cast<int64_t>(value);
      });
      ContentLoader loader = copy.Load();
      ASSERT_EQ(loader.Problems().size(), 1u) << Describe(loader.Problems());
      EXPECT_EQ(loader.Problems()[0].file, "_Configuration/" + file);
      EXPECT_EQ(loader.Problems()[0].field, range.field);
    }
  }
}

// A small file must not make the loader allocate for the size it claims, and
// numbers no type can hold, oversized files and unreadable files are each a
// problem of their own file while the other files are still checked.
TEST(ContentLoaderTest, HostileFilesAreReportedByNameWithoutStoppingTheLoad) {
  struct Case {
    const char* what;
    std::function<void(const ContentCopy&)> damage;
    std::string file;
    std::string field;
    std::string message;
  };
  const std::string first = "_Configuration/Levels/First.json";
  const std::string gameplay = "_Configuration/GameplayConfiguration.json";
  // The table is empty while GridSize claims a width, so a few bytes ask for a large grid. SIDE is
  // filled in by sized().
  const std::string huge = R"({"Level":"Level_Small","ColorSet":"Duo","StartHeight":1,
    "EnemiesToDefeat":6,"VikingsToDefeat":0,"VikingsFrequency":0,
    "Decorations":{"GridSize":{"x":SIDE,"y":4},"Rows":[]}})";
  auto sized = [&](const char* side) {
    std::string text = huge;
    // Searches again after every replacement until nothing is found; 4 is the length of "SIDE". It
    // ends because the digits put in never contain that word.
    for (size_t at; (at = text.find("SIDE")) != std::string::npos;) text.replace(at, 4, side);
    return text;
  };
  const std::vector<Case> cases = {
      {"a 10000 x 10000 grid in a small file",
       [&](auto& c) { c.Replace("Levels/First.json", sized("10000")); }, first,
       "Decorations.GridSize.x", "must be at most 64, is 10000"},
      {"a 100000 x 100000 grid", [&](auto& c) { c.Replace("Levels/First.json", sized("100000")); },
       first, "Decorations.GridSize.x", "must be at most 64"},
      {"an integer beyond any type",
       [](auto& c) { c.Replace("GameplayConfiguration.json", R"({"CameraMargin": 1e400})"); },
       gameplay, "", "malformed JSON"},
      {"a decimal too large for the game",
       [](auto& c) {
         // 1e300 fits a double, so the file parses and the reader can name the field it refuses.
         // 1e400 in the case above fits no double, which already fails the parse and leaves no
         // field to name.
         c.Edit("GameplayConfiguration.json", [](Json& j) { j["CameraMargin"] = 1e300; });
       },
       gameplay, "CameraMargin", "number out of range"},
      {"a file over the size bound",
       [](auto& c) {
         // One byte over the limit. Blanks alone are not valid JSON either, so the expected
         // message shows that the size is checked before the text is parsed.
         c.Replace("GameplayConfiguration.json",
                   std::string(ContentRanges::MAX_FILE_BYTES + 1, ' '));
       },
       gameplay, "", "more than the"},
      {"a symbolic link loop",
       [](auto& c) {
         // symlink fails if the name is taken, so the file has to go first. The target is relative
         // to the link's own folder, which makes the link point at itself.
         c.Remove("GameplayConfiguration.json");
         // Inside a lambda an ASSERT returns only from the lambda; the case then goes on and fails
         // at the count of problems.
         ASSERT_EQ(
             ::symlink("GameplayConfiguration.json", c.Path("GameplayConfiguration.json").c_str()),
             0);
       },
       gameplay, "", "symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentCopy copy;
    c.damage(copy);
    // A second file's problem is found too: the load goes on past the first.
    copy.Edit("Levels/Second.json", [](Json& j) { j["EnemiesToDefeat"] = 0; });
    ContentLoader loader = copy.Load();
    // Two: the damage of the case and the zero in Second.json, which no case touches itself.
    ASSERT_EQ(loader.Problems().size(), 2u) << Describe(loader.Problems());
    // Looks the problem up by file, since the order of the two is not part of what is tested.
    auto found = std::find_if(loader.Problems().begin(), loader.Problems().end(),
                              [&](const ContentProblem& q) { return q.file == c.file; });
    ASSERT_NE(found, loader.Problems().end()) << Describe(loader.Problems());
    EXPECT_EQ(found->field, c.field);
    EXPECT_NE(found->message.find(c.message), std::string::npos) << found->message;
  }
}
