// Discovery of the tunable fields and the console's value files.
#include <gtest/gtest.h>

#include <cstring>

#include "core/EditorConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "devconsole/ConsoleFixture.h"
#include "devconsole/GUIConfigStorage.h"
#include "devconsole/ValueRecord.h"

namespace consoletest {
namespace {

using namespace KIVExtensions::ConfigGUI;

// These tests run GUIConfigStorage against real files in a scratch data folder. A test makes
// assets, lets the storage discover their tunable fields, then stores or reads them and compares
// field values with file texts. One file holds one field, under the key GUI_field_asset, and saved
// values and defaults are kept apart. GUICONFIG_SAVE is a separate marker telling whether values
// were ever stored.
class StorageTest : public ConsoleTest {
 protected:
  // Runs the start-up steps in order: folders, marker, then the field search. The search comes
  // before any store or read, because it fills the list of fields that Fields() returns. An asset
  // with a field no editor serves makes this helper throw.
  GUIConfigStorage Storage(std::vector<std::shared_ptr<Configuration>> assets) {
    GUIConfigStorage storage(std::move(assets), GUIConfigSO::Load());
    storage.CheckDir();
    storage.ReadSaveExists();
    storage.FindVariables();
    return storage;
  }
};

TEST_F(StorageTest, DiscoveryListsOwnFieldsBeforeInheritedOnesWithTheirEditors) {
  auto tuning = Asset<Tuning>("Tuning");
  auto plain = Asset<GameplayConfiguration>("Gameplay");
  auto none = std::make_shared<TuningBase>();  // marked, but a base of its own
  GUIConfigStorage storage = Storage({tuning, plain});
  ASSERT_EQ(storage.Fields().size(), 2u);
  std::vector<std::string> names, editors;
  for (const auto& data : storage.Fields()[0].FieldInfoDatas) {
    names.push_back(data.Field.Name);
    editors.push_back(data.GUIInputConfig->Name);
  }
  // The order is part of the check: a class's own fields come first and inherited ones such as
  // baseCount end the list. The two lists run in parallel, so the n-th editor belongs to the n-th
  // name.
  EXPECT_EQ(names, (std::vector<std::string>{"flag", "speed", "count", "title", "offset", "cell",
                                             "position", "size", "lives", "baseCount"}));
  EXPECT_EQ(editors, (std::vector<std::string>{"BoolType", "FloatType", "IntType", "StringType",
                                               "Vector2Type", "Vector2IntType", "Vector3Type",
                                               "Vector3IntType", "FloatType", "IntType"}));
  // Index 8 is lives. It still gets an editor, FloatType, although its variable type is Conflict.
  EXPECT_EQ(storage.Fields()[0].FieldInfoDatas[8].variableType, VariableType::Conflict);
  EXPECT_EQ(storage.Fields()[1].Configuration, plain.get());
  std::vector<std::string> methods;
  // Methods follow the same order as fields, with the inherited ResetBase last. The number after
  // the slash is the parameter count, so takeAmount/1 takes one argument.
  for (const auto& m : GUISerializable::MethodsOf(*tuning))
    methods.push_back(m.Name + "/" + std::to_string(m.ParameterCount));
  EXPECT_EQ(methods, (std::vector<std::string>{"bump/0", "takeAmount/1", "ResetBase/0"}));
}

TEST_F(StorageTest, AFieldNoEditorServesStopsDiscoveryWithItsTypeNamed) {
  // Built directly rather than through Storage(), whose own call to FindVariables would throw
  // before the try block is entered.
  GUIConfigStorage storage({Asset<Tuning>("Tuning"), Asset<OddTuning>("Odd")}, GUIConfigSO::Load());
  try {
    storage.FindVariables();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "No implemented support for a field of the type: Double. You should implement "
                 "the handling of the given field.");
  }
  // An editor list without the float editor fails on the first float field.
  resources.Write("GUIConfigSO.json", R"({"ExtensionTypes":["BoolType"]})");
  // With BoolType alone, flag finds its editor and speed, the second field, does not.
  GUIConfigStorage few({Asset<Tuning>("Tuning")}, GUIConfigSO::Load());
  EXPECT_THROW(few.FindVariables(), std::runtime_error);
  // The throw does not undo the search: the asset's entry stays, holding what was found before the
  // failing field.
  ASSERT_EQ(few.Fields().size(), 1u);
  EXPECT_EQ(few.Fields()[0].FieldInfoDatas.size(), 1u);  // flag only
}

TEST_F(StorageTest, StoringWritesEachKindsRecordAndKeepsTheFirstDefault) {
  auto tuning = Asset<Tuning>("Tuning");
  // A quote and a line break in the text make the title record show that both are escaped in the
  // file.
  tuning->title = "say \"hi\"\n";
  GUIConfigStorage storage = Storage({tuning});
  storage.SaveVariablesInPrefs();
  struct Case {
    const char* key;
    const char* record;
  };
  // Float members keep a decimal part, as in 1.0, while integer ones are written as 1. The records
  // are compared as text, so this difference and the lack of spaces matter.
  const Case cases[] = {
      {"GUI_flag_Tuning", R"({"value":true})"},
      {"GUI_speed_Tuning", R"({"value":1.5})"},
      {"GUI_count_Tuning", R"({"value":3})"},
      {"GUI_title_Tuning", R"({"value":"say \"hi\"\n"})"},
      {"GUI_offset_Tuning", R"({"value":{"x":1.0,"y":2.0}})"},
      {"GUI_cell_Tuning", R"({"value":{"x":1,"y":2}})"},
      {"GUI_position_Tuning", R"({"value":{"x":1.0,"y":2.0,"z":3.0}})"},
      {"GUI_size_Tuning", R"({"value":{"x":1,"y":2,"z":3}})"},
      {"GUI_baseCount_Tuning", R"({"value":4})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveFile(c.key), c.record) << c.key;
    // No default files exist yet, so the first store writes the same record to both places.
    EXPECT_EQ(DefaultFile(c.key), c.record) << c.key;
  }
  EXPECT_EQ(data.Read("GUICONFIG_SAVE"), R"({"Exists":true})");

  // The second store replaces the saved 1.5 with 0.25, but the default file already exists and
  // keeps 1.5. Without that rule a reset would return to the last saved value.
  tuning->speed = 0.25f;
  storage.SaveVariablesInPrefs();
  EXPECT_EQ(SaveFile("GUI_speed_Tuning"), R"({"value":0.25})");
  EXPECT_EQ(DefaultFile("GUI_speed_Tuning"), R"({"value":1.5})");
}

TEST_F(StorageTest, WithoutMarkedFieldsOnlyTheMarkerIsWritten) {
  // This asset yields no fields to store, yet storing still sets the marker to true.
  GUIConfigStorage storage = Storage({std::make_shared<EditorConfiguration>()});
  storage.SaveVariablesInPrefs();
  EXPECT_EQ(data.Read("GUICONFIG_SAVE"), R"({"Exists":true})");
  GUIConfigStorage empty = Storage({});
  EXPECT_TRUE(empty.Fields().empty());
}

TEST_F(StorageTest, AssetsOfOneNameShareAKeyAndTheLaterOneWins) {
  auto first = Asset<Tuning>("Same"), second = Asset<Tuning>("Same"),
       other = Asset<Tuning>("Other");
  // Both assets named Same map to GUI_count_Same. They are stored in the order given, so 1 is
  // written first and then 2 replaces it; Other has a key of its own.
  first->count = 1, second->count = 2, other->count = 9;
  GUIConfigStorage storage = Storage({first, second, other});
  storage.SaveVariablesInPrefs();
  EXPECT_EQ(SaveFile("GUI_count_Same"), R"({"value":2})");
  EXPECT_EQ(SaveFile("GUI_count_Other"), R"({"value":9})");
}

// Empty and missing files are treated differently. An empty file is rewritten as a zero record and
// applied, except to a string field, while a missing file leaves both the field and the folder
// alone.
TEST_F(StorageTest, SavedFilesAreAppliedAndMissingOrEmptyOnesReadAsZero) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage storage = Storage({tuning});
  // This is the lowest 32-bit integer, so it must still be accepted.
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning", R"({"value":-2147483648})");
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_cell_Tuning", R"({"value":{"x":7,"y":-1}})");
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_speed_Tuning", "");
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_title_Tuning", "");
  storage.ReadVariablesFromPrefs();
  EXPECT_EQ(tuning->count, INT32_MIN);
  EXPECT_EQ(tuning->cell, engine::Vec2Int(7, -1));
  EXPECT_EQ(tuning->speed, 0.0f);
  EXPECT_EQ(tuning->title, "abc");  // a new string record holds no string
  EXPECT_EQ(SaveFile("GUI_speed_Tuning"), R"({"value":0.0})");
  EXPECT_EQ(SaveFile("GUI_title_Tuning"), R"({"value":""})");
  EXPECT_TRUE(tuning->flag);  // no file: untouched, and none made
  EXPECT_FALSE(data.Has("GUI_CONFIG_DATA/SAVE/GUI_flag_Tuning"));
}

TEST_F(StorageTest, AFileThatIsNotARecordIsMovedAsideAndReadAsZero) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage storage = Storage({tuning});
  // Each text breaks a different rule of the record format. The last one is one more than
  // 2147483647, the highest 32-bit integer.
  const struct {
    const char* key;
    const char* text;
  } bad[] = {
      {"GUI_count_Tuning", "{\"value\":3"},                 // cut short
      {"GUI_flag_Tuning", R"({"value":"yes"})"},            // wrong kind
      {"GUI_size_Tuning", R"({"value":{"x":1.5}})"},        // not an integer
      {"GUI_baseCount_Tuning", R"({"value":2147483648})"},  // past 32 bits
  };
  for (const auto& b : bad) data.Write(std::string("GUI_CONFIG_DATA/SAVE/") + b.key, b.text);
  // An older set-aside file already holds the first name, so the count file must go to .corrupt.2
  // and leave this one unchanged.
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning.corrupt", "older");
  storage.ReadVariablesFromPrefs();
  // The fields started at 3, true, (1,2,3) and 4, so zeros show that the damaged files had an
  // effect and the old values were not simply kept.
  EXPECT_EQ(tuning->count, 0);
  EXPECT_FALSE(tuning->flag);
  EXPECT_EQ(tuning->size, engine::Vec3Int(0));
  EXPECT_EQ(tuning->baseCount, 0);
  for (const auto& b : bad) {
    const std::string key = b.key;
    const std::string aside = key == "GUI_count_Tuning" ? key + ".corrupt.2" : key + ".corrupt";
    EXPECT_EQ(data.Read("GUI_CONFIG_DATA/SAVE/" + aside), b.text) << key;
    EXPECT_TRUE(Logged("Warning: " + data.Path() + "/GUI_CONFIG_DATA/SAVE/" + key)) << key;
  }
  EXPECT_EQ(data.Read("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning.corrupt"), "older");
}

// These records are well formed, so nothing is read as zero here: a value the field refuses leaves
// the asset's current value in place.
TEST_F(StorageTest, StoredValuesAFieldCannotTakeAreRefusedWithAWarning) {
  auto gameplay = Asset<GameplayConfiguration>("GameplayConfiguration");
  gameplay->RunSpeedMultiplier = 8;
  gameplay->SpawnInterval = 0.2f;
  auto levels = Asset<LevelsConfiguration>("LevelsConfiguration");
  // Three levels allow the indexes 0 to 2, so the stored index 3 below is just past the end and
  // the asset stays at 1.
  levels->Levels.resize(3);
  levels->MaxHP = 5;
  levels->LevelRepeatStartIndex = 1;
  GUIConfigStorage storage = Storage({gameplay, levels});
  const std::string save = "GUI_CONFIG_DATA/SAVE/";
  data.Write(save + "GUI_RunSpeedMultiplier_GameplayConfiguration", R"({"value":0.5})");
  data.Write(save + "GUI_SpawnInterval_GameplayConfiguration", R"({"value":-1.0})");
  data.Write(save + "GUI_MaxHP_LevelsConfiguration", R"({"value":-3})");
  data.Write(save + "GUI_LevelRepeatStartIndex_LevelsConfiguration", R"({"value":3})");
  data.Write(save + "GUI_WalkSpeedMultiplier_GameplayConfiguration", R"({"value":2.5})");
  storage.ReadVariablesFromPrefs();
  EXPECT_EQ(gameplay->RunSpeedMultiplier, 8.0f);
  EXPECT_EQ(gameplay->SpawnInterval, 0.2f);
  EXPECT_EQ(levels->MaxHP, 5);
  EXPECT_EQ(levels->LevelRepeatStartIndex, 1);
  EXPECT_EQ(gameplay->WalkSpeedMultiplier, 2.5f);  // a good value still applies
  // The warning quotes both records, the refused -3 and the 5 that stays in force.
  EXPECT_TRUE(Logged(
      R"({"value":-3} is not a value LevelsConfiguration.MaxHP can take; it keeps {"value":5})"));
}

TEST_F(StorageTest, ResetWithoutDefaultFilesGivesZeroValuesAndMakesTheFiles) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage storage = Storage({tuning});
  // Nothing was stored before, so there are no default files. Unlike reading saved values, this
  // call creates the missing files as zero records and applies them.
  storage.ReadDefaultsIntoAssets();
  EXPECT_EQ(tuning->count, 0);
  EXPECT_FALSE(tuning->flag);
  EXPECT_EQ(tuning->position, engine::Vec3(0));
  EXPECT_EQ(tuning->title, "abc");  // a string field is left as it is
  EXPECT_EQ(DefaultFile("GUI_title_Tuning"), R"({"value":""})");
  EXPECT_EQ(DefaultFile("GUI_position_Tuning"), R"({"value":{"x":0.0,"y":0.0,"z":0.0}})");
}

TEST_F(StorageTest, FloatRecordsReadBackAsTheSame32BitValue) {
  // The values cover the hard cases: 0.1 and one third have no exact binary form, 16777217 rounds
  // to 16777216 as a float, 3.4028235e38 is the largest float and 1e-45 rounds to the smallest one
  // above zero.
  for (float v : {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1e-45f, -2.5f, 100.0f}) {
    const std::string json = ValueRecord::ToJson(TunableValue(v));
    const float back = ValueRecord::Parse(TunableKind::Float, json, "f").Get<float>();
    // Comparing the bytes demands the identical bit pattern, with no tolerance for rounding.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << json;
  }
  EXPECT_EQ(ValueRecord::ToJson(TunableValue(0.1f)), R"({"value":0.1})");
  // 1e39 fits a double but is past the float range, so it is refused instead of becoming infinity.
  EXPECT_THROW(ValueRecord::Parse(TunableKind::Float, R"({"value":1e39})", "f"), RecordError);
}

TEST_F(StorageTest, TheMarkerFileAtStartUp) {
  struct Case {
    const char* text;  // nullptr: no file
    bool exists;
    const char* after;  // the file afterwards; nullptr: none
  };
  // An absent marker is not created, an empty one is rewritten as false, and a cut-off one is
  // renamed, which leaves no file at the old path.
  const Case cases[] = {
      {nullptr, false, nullptr},
      {"", false, R"({"Exists":false})"},
      {R"({"Exists":true})", true, R"({"Exists":true})"},
      {"{\"Exists\":tr", false, nullptr},  // moved aside
  };
  for (const Case& c : cases) {
    std::remove(data.File("GUICONFIG_SAVE").c_str());
    if (c.text) data.Write("GUICONFIG_SAVE", c.text);
    GUIConfigStorage storage({}, GUIConfigSO::Load());
    storage.ReadSaveExists();
    EXPECT_EQ(storage.SerializeExists().Exists, c.exists) << (c.text ? c.text : "none");
    EXPECT_EQ(data.Has("GUICONFIG_SAVE"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(data.Read("GUICONFIG_SAVE"), c.after);
    }
  }
  EXPECT_EQ(data.Read("GUICONFIG_SAVE.corrupt"), "{\"Exists\":tr");
}

TEST_F(StorageTest, TheGameStartAppliesSavedValuesOnlyOnceStoredAndWhenSet) {
  data.Write("GUICONFIG_SAVE", R"({"Exists":true})");
  // This temporary storage is used only to make the folders before a save file is put into them.
  GUIConfigStorage(std::vector<std::shared_ptr<Configuration>>{}, GUIConfigSO::Load()).CheckDir();
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning", R"({"value":42})");
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage::ApplySavedValues({tuning});
  EXPECT_EQ(tuning->count, 42);

  auto notSet = Asset<Tuning>("Tuning");
  std::string off = kAllEditors;
  // Switches off the first true in the settings text; 4 is the length of that word. The text must
  // contain one, or replace throws.
  off.replace(off.find("true"), 4, "false");
  resources.Write("GUIConfigSO.json", off);
  // The asset has the same name as the first, so the file holding 42 matches it too. Its count of
  // 3 shows that the setting alone stops the load.
  GUIConfigStorage::ApplySavedValues({notSet});
  EXPECT_EQ(notSet->count, 3);

  auto notStored = Asset<Tuning>("Tuning");
  resources.Write("GUIConfigSO.json", kAllEditors);
  // The settings are on again here, so only the marker's false can keep the 42 from being applied.
  data.Write("GUICONFIG_SAVE", R"({"Exists":false})");
  GUIConfigStorage::ApplySavedValues({notStored});
  EXPECT_EQ(notStored->count, 3);
}

}  // namespace
}  // namespace consoletest
