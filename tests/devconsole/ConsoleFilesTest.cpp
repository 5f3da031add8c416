// The console's files as a tester's device leaves them: damaged by a byte, a
// folder or a link loop in a file's place. A game start applies the saved
// values, a visit to the console stores them again; one bad file costs only
// its own value, is kept aside for a person to look at, and is named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devconsole/ConsoleScreenFixture.h"
#include "devconsole/GUIConfigStorage.h"
#include "devconsole/GUISerializable.h"
#include "devconsole/ValueRecord.h"
#include "diagnostics/StartupLog.h"

namespace consoletest {
namespace {

namespace fs = std::filesystem;

const std::string kSave = "GUI_CONFIG_DATA/SAVE/";
const std::string kDefault = "GUI_CONFIG_DATA/DEFAULT/";
const std::string kMarker = "GUICONFIG_SAVE";

// A tuned field: its key, the value the content authors, the one a tester
// saved, and both as the row shows them.
struct Tuned {
  const char* field;
  const char* key;
  const char* saved;  // the SAVE record
  TunableValue authored, tuned;
};

class ConsoleFilesTest : public ConsoleScreenTest {
 protected:
  ConsoleFilesTest() {
    game.content->Gameplay->SpawnInterval = 0.05f;
    game.content->Gameplay->MinComboForModifier = 3;
    game.content->Levels->LevelRepeatStartIndex = 2;
    game.content->Levels->MaxHP = 3;
    game.CaptureLog();
  }
  static const std::vector<Tuned>& Fields() {
    static const std::vector<Tuned> fields = {
        {"SpawnInterval", "GUI_SpawnInterval_GameplayConfiguration", R"({"value":0.5})",
         TunableValue(0.05f), TunableValue(0.5f)},
        {"MinComboForModifier", "GUI_MinComboForModifier_GameplayConfiguration", R"({"value":5})",
         TunableValue(int32_t{3}), TunableValue(int32_t{5})},
        {"LevelRepeatStartIndex", "GUI_LevelRepeatStartIndex_LevelsConfiguration", R"({"value":3})",
         TunableValue(int32_t{2}), TunableValue(int32_t{3})},
        {"MaxHP", "GUI_MaxHP_LevelsConfiguration", R"({"value":7})", TunableValue(int32_t{3}),
         TunableValue(int32_t{7})},
    };
    return fields;
  }
  // What a tester's earlier session left: every field tuned, the marker set.
  void WriteTunedSession() {
    GUIConfigStorage({}, GUIConfigSO::Load()).CheckDir();
    for (const Tuned& t : Fields()) game.data.Write(kSave + t.key, t.saved);
    game.data.Write(kMarker, R"({"Exists":true})");
  }
  // The game's start as the program makes it: the saved values, then the scene.
  void RealStart() {
    StartupLog::Begin();
    GUIConfigStorage::ApplySavedValues(game.content->Configurations());
    StartGame();
  }
  TunableValue InAsset(const char* field) {
    for (const auto& asset : game.content->Configurations())
      for (const TunableField& f : GUISerializable::FieldsOf(*asset))
        if (f.Name == field) return f.Read(*asset);
    return TunableValue();
  }
  bool Warned(const std::string& part) const {
    for (const auto& line : game.logged)
      if (line.rfind("Warning: ", 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
  }
  // Something is at the path, whatever it is (a dangling or looping link too).
  bool Present(const std::string& relative) const {
    std::error_code error;
    return fs::symlink_status(game.data.File(relative), error).type() != fs::file_type::not_found;
  }
};

// A file that cannot be written (a folder with files in a SAVE file's place,
// on a first visit that reads nothing) costs its own value: the visit's store
// warns and goes on, and the form has every row.
TEST_F(ConsoleFilesTest, AValueThatCannotBeStoredLeavesTheFormWhole) {
  GUIConfigStorage({}, GUIConfigSO::Load()).CheckDir();
  const std::string blocked = kSave + "GUI_SpawnInterval_GameplayConfiguration";
  fs::create_directories(game.data.File(blocked + "/inside"));
  RealStart();
  ClickDev();
  size_t fields = 0;
  for (const auto& asset : game.content->Configurations())
    fields += GUISerializable::FieldsOf(*asset).size();
  EXPECT_EQ(Console().SavedFields().size(), fields);
  EXPECT_TRUE(Warned(game.data.File(blocked)));
  EXPECT_TRUE(fs::is_directory(game.data.File(blocked + "/inside")));
  EXPECT_EQ(game.data.Read(kSave + "GUI_MaxHP_LevelsConfiguration"), R"({"value":3})");
  EXPECT_EQ(game.data.Read(kDefault + "GUI_SpawnInterval_GameplayConfiguration"),
            R"({"value":0.05})");
  EXPECT_EQ(game.data.Read(kMarker), R"({"Exists":true})");
}

// Reset reads the DEFAULT files as the start reads the SAVE files: a damaged
// one leaves its field as it is (never a zero) and is kept aside.
TEST_F(ConsoleFilesTest, ResetWithADamagedDefaultKeepsThatFieldsValue) {
  WriteTunedSession();
  game.data.Write(kDefault + "GUI_SpawnInterval_GameplayConfiguration", R"({"value":0.05})");
  game.data.Write(kDefault + "GUI_MaxHP_LevelsConfiguration", "{\"value\":3");
  RealStart();
  ClickDev();
  ClickButton("Reset");
  ClickButton("Reset", "WarningPanelDefault");
  EXPECT_EQ(InAsset("SpawnInterval"), TunableValue(0.05f));
  EXPECT_EQ(InAsset("MaxHP"), TunableValue(int32_t{7}));
  const std::string damaged = kDefault + "GUI_MaxHP_LevelsConfiguration";
  EXPECT_EQ(game.data.Read(damaged + ".corrupt"), "{\"value\":3");
  EXPECT_TRUE(Warned(game.data.File(damaged)));
  EXPECT_EQ(game.data.Read(kSave + "GUI_MaxHP_LevelsConfiguration"), R"({"value":7})");
  EXPECT_EQ(game.data.Read(kSave + "GUI_SpawnInterval_GameplayConfiguration"), R"({"value":0.05})");
}

struct Damage {
  const char* what;
  std::string file;       // relative to the data folder
  const char* lost;       // the field whose value it held, nullptr for the marker
  const char* text;       // the damaged text, nullptr when it is not a file
  fs::file_type asideAs;  // what is kept aside
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class DamagedFileTest : public ConsoleFilesTest, public ::testing::WithParamInterface<Damage> {
 protected:
  void Damage(const ::consoletest::Damage& c) {
    const std::string path = game.data.File(c.file);
    fs::remove(path);
    if (c.text)
      game.data.Write(c.file, c.text);
    else if (c.asideAs == fs::file_type::directory)
      fs::create_directory(path);
    else
      ASSERT_EQ(::symlink(fs::path(path).filename().c_str(), path.c_str()), 0);
  }
  bool Lost(const Tuned& t) const {
    return GetParam().lost && GetParam().lost == std::string(t.field);
  }
};

TEST_P(DamagedFileTest, CostsOnlyItsOwnValueIsKeptAsideAndNamed) {
  const ::consoletest::Damage& c = GetParam();
  const std::string path = game.data.File(c.file);
  WriteTunedSession();
  Damage(c);

  // The game's start: every other tuned value holds, the damaged one's field
  // keeps its authored value (never a zero), and the file is named.
  RealStart();
  for (const Tuned& t : Fields())
    EXPECT_EQ(InAsset(t.field), Lost(t) ? t.authored : t.tuned) << t.field;
  EXPECT_TRUE(Warned(path)) << "no warning names " << path;

  // A visit to the console shows the same and stores every value again, but
  // nothing in the damaged file's place: that waits for the tester's save.
  ClickDev();
  for (const Tuned& t : Fields()) {
    GUIInputConfig* row = Row<GUIInputConfig>(t.field);
    ASSERT_NE(row, nullptr) << t.field;
    EXPECT_EQ(row->GetInputField(), Lost(t) ? t.authored : t.tuned) << t.field;
    if (!Lost(t)) {
      EXPECT_EQ(game.data.Read(kSave + t.key), t.saved) << t.field;
    }
  }
  EXPECT_FALSE(Present(c.file)) << "written back before the tester saved";
  // The start-up's warning is in the captured log, and so in the log view,
  // the stored log and the upload.
  EXPECT_NE(game.data.Read("GUICONFIG_LOG").find(path), std::string::npos)
      << "the stored log does not name " << path;
  std::error_code error;
  EXPECT_EQ(fs::symlink_status(path + ".corrupt", error).type(), c.asideAs);
  if (c.text) {
    EXPECT_EQ(game.data.Read(c.file + ".corrupt"), c.text);
  }

  // The tester's save writes it again, with the value the form holds.
  ClickButton("Save");
  for (const Tuned& t : Fields()) {
    if (Lost(t)) {
      EXPECT_EQ(game.data.Read(c.file), ValueRecord::ToJson(t.authored));
    }
  }
  EXPECT_EQ(game.data.Read(kMarker), R"({"Exists":true})");
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleFiles, DamagedFileTest,
    ::testing::Values(
        Damage{"MarkerCutShort", kMarker, nullptr, "{\"Exists\":tru", fs::file_type::regular},
        Damage{"MarkerEmptied", kMarker, nullptr, "", fs::file_type::regular},
        Damage{"MarkerAFolder", kMarker, nullptr, nullptr, fs::file_type::directory},
        Damage{"MarkerALinkLoop", kMarker, nullptr, nullptr, fs::file_type::symlink},
        Damage{"ValueCutShort", kSave + "GUI_MinComboForModifier_GameplayConfiguration",
               "MinComboForModifier", "{\"value\":5", fs::file_type::regular},
        Damage{"ValueOfTheWrongType", kSave + "GUI_SpawnInterval_GameplayConfiguration",
               "SpawnInterval", R"({"value":"fast"})", fs::file_type::regular},
        Damage{"ValueEmptied", kSave + "GUI_MaxHP_LevelsConfiguration", "MaxHP", "",
               fs::file_type::regular},
        Damage{"ValueAFolder", kSave + "GUI_LevelRepeatStartIndex_LevelsConfiguration",
               "LevelRepeatStartIndex", nullptr, fs::file_type::directory},
        Damage{"ValueALinkLoop", kSave + "GUI_MaxHP_LevelsConfiguration", "MaxHP", nullptr,
               fs::file_type::symlink}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace consoletest
