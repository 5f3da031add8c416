// The program started straight into the console, headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/ScratchDir.h"

namespace {

TEST(ConsoleProgramTest, AHeadlessRunOfTheConsoleWritesTheValueFolders) {
  testsupport::ScratchDir scratch;
  const std::string data = scratch.File("data");
  // The data folder is created up front, inside the scratch folder.
  std::system(("mkdir -p " + data).c_str());
  // Both output streams go to files, so the error text can be shown on failure and searched at the
  // end.
  const std::string command = std::string(TAPFORT_BINARY) +
                              " --headless --scene GUIConfiguratorSettingsScene --frames 60"
                              " --data-dir " +
                              data + " > " + scratch.File("out") + " 2> " + scratch.File("err");
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, and WEXITSTATUS has a meaning only if this holds.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << scratch.Read("err");
  EXPECT_EQ(scratch.Read("data/GUICONFIG_SAVE"), R"({"Exists":true})");
  // The shipped content's values, as authored, in both folders.
  const std::string save = scratch.Read("data/GUI_CONFIG_DATA/SAVE/GUI_MaxHP_LevelsConfiguration");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(save.rfind("{\"value\":", 0), 0u) << save;
  // Nothing is edited during the 60 frames, so both folders must hold the same text.
  EXPECT_EQ(scratch.Read("data/GUI_CONFIG_DATA/DEFAULT/GUI_MaxHP_LevelsConfiguration"), save);
  EXPECT_TRUE(scratch.Has("data/GUI_CONFIG_DATA/SAVE/GUI_SpawnInterval_GameplayConfiguration"));
  EXPECT_EQ(scratch.Read("err").find("Exception"), std::string::npos) << scratch.Read("err");
}

}  // namespace
