// The key-value store: typed values that survive a save and a reload, and a
// damaged file that is set aside rather than lost.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlayerPrefs.h"
#include "support/ScratchDir.h"

using engine::PlayerPrefs;

// Checks a store of typed values through the file it keeps in a scratch folder. The fixture first
// points the data path at that folder and then reloads, in this order, so that values held from an
// earlier test give way to what the folder contains. The tests change values in memory and use
// Save and Reload to tell what reached the file. The path and the log mirror outlast a test, so
// both are set again at the end.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir.Path());
    PlayerPrefs::Reload();
  }
  void TearDown() override {
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  testsupport::ScratchDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReloadWithTheirKinds) {
  PlayerPrefs::SetInt("coins", 42);
  PlayerPrefs::SetFloat("volume", 0.25f);
  // A float without a fraction must keep its kind through the file, which is why reading it as an
  // int below gives the fallback.
  PlayerPrefs::SetFloat("whole", 3.0f);
  PlayerPrefs::SetString("name", "Sir Tap");
  PlayerPrefs::Save();
  PlayerPrefs::Reload();

  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Sir Tap");
  // Another kind, or no key, gives the fallback.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("coins", 7.5f), 7.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::Save();
  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::Reload();  // not saved: the file still has both
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::DeleteAll();
  // Until this call the removal exists in memory only, and a reload would bring both keys back.
  PlayerPrefs::Save();
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideWithAWarning) {
  // JSON cut off before its closing brace, so it cannot be parsed.
  dir.Write(PlayerPrefs::FILE_NAME, "{\"coins\": 4");
  std::vector<std::string> warnings;
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
  });
  PlayerPrefs::Reload();
  // The listener writes to a local vector and must not outlive it.
  engine::Log::Unsubscribe(id);

  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(PlayerPrefs::FILE_NAME), std::string::npos);
  EXPECT_EQ(dir.Read(std::string(PlayerPrefs::FILE_NAME) + ".corrupt"), "{\"coins\": 4");
  PlayerPrefs::SetInt("coins", 1);
  PlayerPrefs::Save();
  // A later save writes a new file and leaves the damaged copy as it was.
  EXPECT_EQ(dir.Read(std::string(PlayerPrefs::FILE_NAME) + ".corrupt"), "{\"coins\": 4");
}
