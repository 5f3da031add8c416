// Discovery of the tunable fields and the console's value files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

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

TEST_F(StorageTest, SavedFilesAreAppliedAndMissingOrEmptyOnesLeaveTheirFields) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage storage = Storage({tuning});
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning", R"({"value":-2147483648})");
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_cell_Tuning", R"({"value":{"x":7,"y":-1}})");
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_speed_Tuning", "");
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_title_Tuning", "");
  storage.ReadVariablesFromPrefs();
  EXPECT_EQ(tuning->count, INT32_MIN);
  EXPECT_EQ(tuning->cell, engine::Vec2Int(7, -1));
  // An empty file is one cut short: set aside, its field keeps its value.
  EXPECT_EQ(tuning->speed, 1.5f);
  EXPECT_EQ(tuning->title, "abc");
  EXPECT_FALSE(data.Has("GUI_CONFIG_DATA/SAVE/GUI_speed_Tuning"));
  EXPECT_TRUE(data.Has("GUI_CONFIG_DATA/SAVE/GUI_speed_Tuning.corrupt"));
  EXPECT_TRUE(data.Has("GUI_CONFIG_DATA/SAVE/GUI_title_Tuning.corrupt"));
  EXPECT_TRUE(tuning->flag);  // no file: untouched, and none made
  EXPECT_FALSE(data.Has("GUI_CONFIG_DATA/SAVE/GUI_flag_Tuning"));
}

TEST_F(StorageTest, AFileThatIsNotARecordIsMovedAsideAndLeavesItsField) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage storage = Storage({tuning});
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
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning.corrupt", "older");
  storage.ReadVariablesFromPrefs();
  EXPECT_EQ(tuning->count, 3);
  EXPECT_TRUE(tuning->flag);
  EXPECT_EQ(tuning->size, engine::Vec3Int(1, 2, 3));
  EXPECT_EQ(tuning->baseCount, 4);
  for (const auto& b : bad) {
    const std::string key = b.key;
    const std::string aside = key == "GUI_count_Tuning" ? key + ".corrupt.2" : key + ".corrupt";
    EXPECT_EQ(data.Read("GUI_CONFIG_DATA/SAVE/" + aside), b.text) << key;
    EXPECT_TRUE(Logged("Warning: " + data.Path() + "/GUI_CONFIG_DATA/SAVE/" + key)) << key;
  }
  EXPECT_EQ(data.Read("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning.corrupt"), "older");
}

TEST_F(StorageTest, StoredValuesAFieldCannotTakeAreRefusedWithAWarning) {
  auto gameplay = Asset<GameplayConfiguration>("GameplayConfiguration");
  gameplay->RunSpeedMultiplier = 8;
  gameplay->SpawnInterval = 0.2f;
  auto levels = Asset<LevelsConfiguration>("LevelsConfiguration");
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
  EXPECT_TRUE(Logged(R"({"value":-3} is not a value LevelsConfiguration.MaxHP can take)"));
  EXPECT_TRUE(Logged(R"(it keeps {"value":5})"));
  // Set aside, so that the next store does not write over what was saved.
  EXPECT_EQ(data.Read(save + "GUI_MaxHP_LevelsConfiguration.corrupt"), R"({"value":-3})");
  EXPECT_FALSE(data.Has(save + "GUI_MaxHP_LevelsConfiguration"));
  EXPECT_EQ(SaveFile("GUI_WalkSpeedMultiplier_GameplayConfiguration"), R"({"value":2.5})");
}

// A missing DEFAULT file has no value to give: its field keeps its value
// (never a zero), and the store of the reset writes that value as the default.
TEST_F(StorageTest, ResetWithoutDefaultFilesKeepsTheValuesAndStoresThemAsDefaults) {
  auto tuning = Asset<Tuning>("Tuning");
  tuning->count = 8;
  GUIConfigStorage storage = Storage({tuning});
  data.Write("GUI_CONFIG_DATA/DEFAULT/GUI_flag_Tuning", R"({"value":false})");
  data.Write("GUI_CONFIG_DATA/DEFAULT/GUI_speed_Tuning", "{\"value\":2.");
  storage.ReadDefaultsIntoAssets();
  EXPECT_FALSE(tuning->flag);
  EXPECT_EQ(tuning->count, 8);
  EXPECT_EQ(tuning->speed, 1.5f);
  EXPECT_EQ(tuning->position, engine::Vec3(1, 2, 3));
  EXPECT_EQ(tuning->title, "abc");
  EXPECT_EQ(data.Read("GUI_CONFIG_DATA/DEFAULT/GUI_speed_Tuning.corrupt"), "{\"value\":2.");
  EXPECT_TRUE(Logged("Warning: " + data.File("GUI_CONFIG_DATA/DEFAULT/GUI_speed_Tuning")));
  EXPECT_FALSE(data.Has("GUI_CONFIG_DATA/DEFAULT/GUI_count_Tuning"));
  storage.SaveVariablesInPrefs();
  EXPECT_EQ(DefaultFile("GUI_count_Tuning"), R"({"value":8})");
  EXPECT_EQ(DefaultFile("GUI_flag_Tuning"), R"({"value":false})");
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

// A damaged marker says nothing about the values saved: the SAVE files do.
TEST_F(StorageTest, TheMarkerFileAtStartUp) {
  struct Case {
    const char* text;  // nullptr: no file
    bool valuesSaved;  // a SAVE file is there
    bool exists;
    const char* after;  // the file afterwards; nullptr: none
  };
  const Case cases[] = {
      {nullptr, false, false, nullptr},
      {nullptr, true, false, nullptr},  // never written: as the marker says
      {R"({"Exists":true})", false, true, R"({"Exists":true})"},
      {R"({"Exists":false})", true, false, R"({"Exists":false})"},
      {"", false, false, nullptr},  // set aside
      {"", true, true, nullptr},
      {"{\"Exists\":tr", false, false, nullptr},
      {"{\"Exists\":tr", true, true, nullptr},
      {"[true]", true, true, nullptr},
  };
  GUIConfigStorage({}, GUIConfigSO::Load()).CheckDir();
  const std::string value = "GUI_CONFIG_DATA/SAVE/GUI_count_Tuning";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text ? c.text : "none") + (c.valuesSaved ? ", values" : ""));
    std::filesystem::remove_all(data.File("GUICONFIG_SAVE"));
    std::filesystem::remove_all(data.File("GUICONFIG_SAVE.corrupt"));
    std::filesystem::remove_all(data.File(value));
    if (c.text) data.Write("GUICONFIG_SAVE", c.text);
    if (c.valuesSaved) data.Write(value, R"({"value":1})");
    GUIConfigStorage storage({}, GUIConfigSO::Load());
    storage.ReadSaveExists();
    EXPECT_EQ(storage.SerializeExists().Exists, c.exists);
    EXPECT_EQ(data.Has("GUICONFIG_SAVE"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(data.Read("GUICONFIG_SAVE"), c.after);
    } else if (c.text) {
      EXPECT_EQ(data.Read("GUICONFIG_SAVE.corrupt"), c.text);
    }
  }
}

// Once set aside, the marker stays missing through the console's own stores
// (the values still count), until a tester's save writes it.
TEST_F(StorageTest, AMarkerSetAsideIsWrittenAgainOnlyByATestersSave) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage(std::vector<std::shared_ptr<Configuration>>{}, GUIConfigSO::Load()).CheckDir();
  data.Write("GUI_CONFIG_DATA/SAVE/GUI_count_Tuning", R"({"value":42})");
  data.Write("GUICONFIG_SAVE", "{\"Exists\"");
  for (int visit = 0; visit < 2; ++visit) {
    GUIConfigStorage storage = Storage({tuning});
    ASSERT_TRUE(storage.SerializeExists().Exists) << visit;
    storage.ReadVariablesFromPrefs();
    storage.SaveVariablesInPrefs(GUIConfigStorage::StoreKind::StartUp);
    EXPECT_EQ(tuning->count, 42);
    EXPECT_FALSE(data.Has("GUICONFIG_SAVE")) << visit;
  }
  EXPECT_FALSE(data.Has("GUICONFIG_SAVE.corrupt.2"));  // set aside once
  Storage({tuning}).SaveVariablesInPrefs(GUIConfigStorage::StoreKind::Tester);
  EXPECT_EQ(data.Read("GUICONFIG_SAVE"), R"({"Exists":true})");
}

// A value file that cannot be written costs that value alone: the others are
// stored, the marker too, and the console's start-up goes on to its form.
TEST_F(StorageTest, AWriteThatFailsSkipsItsFieldWithAWarning) {
  auto tuning = Asset<Tuning>("Tuning");
  GUIConfigStorage storage = Storage({tuning});
  std::filesystem::create_directory(data.File("GUI_CONFIG_DATA/DEFAULT/GUI_count_Tuning"));
  std::filesystem::create_directory(data.File("GUI_CONFIG_DATA/DEFAULT/GUI_count_Tuning/x"));
  std::filesystem::create_directory(data.File("GUI_CONFIG_DATA/SAVE/GUI_flag_Tuning"));
  std::filesystem::create_directory(data.File("GUI_CONFIG_DATA/SAVE/GUI_flag_Tuning/x"));
  EXPECT_NO_THROW(storage.SaveVariablesInPrefs());
  EXPECT_TRUE(Logged("Warning: "));
  EXPECT_TRUE(Logged("Tuning.flag is not stored there, the other values are"));
  EXPECT_TRUE(std::filesystem::is_directory(data.File("GUI_CONFIG_DATA/SAVE/GUI_flag_Tuning/x")));
  EXPECT_EQ(SaveFile("GUI_count_Tuning"), R"({"value":3})");
  EXPECT_EQ(DefaultFile("GUI_flag_Tuning"), R"({"value":true})");
  EXPECT_EQ(SaveFile("GUI_baseCount_Tuning"), R"({"value":4})");
  EXPECT_EQ(data.Read("GUICONFIG_SAVE"), R"({"Exists":true})");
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
