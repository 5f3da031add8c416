// The key-value store: typed values that survive a save and a reload, and a
// damaged file that is set aside rather than lost.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

using engine::Preferences;

// Preferences is called statically, so its values outlive a test. A scratch folder and a reload
// for each test keep one test's keys out of the next.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir.Path());
    // Comes after the path is set, since it reads from that folder; the folder is still empty
    // here, so the store starts with no keys.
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
  // A float with no fraction could come back from the file as the integer 3; the GetInt check
  // below, which expects -1, catches that.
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
  // The deletion shows in memory at once, before any Save.
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(Preferences::HasKey("b"));
  Preferences::Reload();  // not saved: the file still has both
  EXPECT_TRUE(Preferences::HasKey("a"));
  // The reload brought both keys back, so this has two to remove, and only the Save after it
  // carries that to the file.
  Preferences::DeleteAll();
  Preferences::Save();
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideWithAWarning) {
  // The closing brace is missing, so even the readable 4 must not be loaded.
  dir.Write(Preferences::FILE_NAME, "{\"coins\": 4");
  std::vector<std::string> warnings;
  // The callback holds a reference to the local vector, so it is unsubscribed before the test
  // ends.
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
  });
  Preferences::Reload();
  engine::Log::Unsubscribe(id);

  EXPECT_FALSE(Preferences::HasKey("coins"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(Preferences::FILE_NAME), std::string::npos);
  EXPECT_EQ(dir.Read(std::string(Preferences::FILE_NAME) + ".corrupt"), "{\"coins\": 4");
  // A later save must leave the set-aside copy unchanged.
  Preferences::SetInt("coins", 1);
  Preferences::Save();
  EXPECT_EQ(dir.Read(std::string(Preferences::FILE_NAME) + ".corrupt"), "{\"coins\": 4");
}
