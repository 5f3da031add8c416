// The key-value store: typed values that survive a save and a reload, and a
// damaged file that is set aside rather than lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

using engine::Preferences;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir.Path());
    Preferences::Reload();
  }
  void TearDown() override {
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  testsupport::ScratchDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReloadWithTheirKinds) {
  Preferences::SetInt("coins", 42);
  Preferences::SetFloat("volume", 0.25f);
  Preferences::SetFloat("whole", 3.0f);
  Preferences::SetString("name", "Sir Tap");
  Preferences::Save();
  Preferences::Reload();

  EXPECT_EQ(Preferences::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("whole"), 3.0f);
  EXPECT_EQ(Preferences::GetString("name"), "Sir Tap");
  // Another kind, or no key, gives the fallback.
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
  EXPECT_EQ(Preferences::GetString("coins", "none"), "none");
  EXPECT_FLOAT_EQ(Preferences::GetFloat("coins", 7.5f), 7.5f);
  EXPECT_EQ(Preferences::GetInt("missing", 5), 5);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
  Preferences::SetInt("a", 1);
  Preferences::SetInt("b", 2);
  Preferences::Save();
  Preferences::DeleteKey("a");
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(Preferences::HasKey("b"));
  Preferences::Reload();  // not saved: the file still has both
  EXPECT_TRUE(Preferences::HasKey("a"));
  Preferences::DeleteAll();
  Preferences::Save();
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_FALSE(Preferences::HasKey("b"));
}

// Each damaged file is set aside under its own number (a second one never
// overwrites the first copy), with one warning, and the store starts empty.
TEST_F(PreferencesTest, DamagedFilesAreSetAsideEachUnderItsOwnNumber) {
  const std::string damaged[] = {
      "{\"coins\": 4",                  // cut short
      "{\"coins\": 1e400}",             // a number no type can hold
      "[1, 2]",                         // not an object
      std::string((1 << 20) + 1, ' '),  // larger than any settings file
  };
  std::vector<std::string> warnings;
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
  });
  for (size_t i = 0; i < std::size(damaged); ++i) {
    SCOPED_TRACE(i);
    warnings.clear();
    dir.Write(Preferences::FILE_NAME, damaged[i]);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("coins"));
    EXPECT_EQ(warnings.size(), 1u);
    Preferences::SetInt("coins", 1);
    Preferences::Save();
  }
  engine::Log::Unsubscribe(id);
  const std::string aside = std::string(Preferences::FILE_NAME) + ".corrupt";
  for (size_t i = 0; i < std::size(damaged); ++i)
    EXPECT_EQ(dir.Read(i ? aside + "." + std::to_string(i + 1) : aside), damaged[i]) << i;
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("coins"), 1);
}

// A file that cannot be read at all is not set aside, and saving leaves it be.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverSavedOver) {
  std::filesystem::create_directory(dir.File(Preferences::FILE_NAME));
  Preferences::Reload();
  Preferences::SetInt("coins", 3);
  EXPECT_NO_THROW(Preferences::Save());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(Preferences::FILE_NAME)));
  EXPECT_FALSE(dir.Has(std::string(Preferences::FILE_NAME) + ".corrupt"));
  EXPECT_EQ(Preferences::GetInt("coins"), 3) << "the run goes on in memory";
}
