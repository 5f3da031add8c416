// A desktop install: `cmake --install` lays out the program, its content and
// fonts, a menu entry and an icon under a prefix, and the installed program,
// started from another folder, plays from the content installed beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command, int& status) {
  const std::string out =
      fs::temp_directory_path() / ("tapfort-install-" + std::to_string(::getpid()));
  status = std::system((command + " > " + out + " 2>&1").c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(out);
  return text;
}

TEST(Install, TheInstalledProgramPlaysFromItsOwnFolder) {
  testsupport::ScratchDir prefix, data, elsewhere;
  int status = 0;
  const std::string installed = Shell(
      std::string("cmake --install ") + TAPFORT_BUILD_DIR + " --prefix " + prefix.Path(), status);
  ASSERT_EQ(status, 0) << installed;
  for (const char* part :
       {"bin/tapfort", "share/tapfort/content/_Configuration/LevelsConfiguration.json",
        "share/tapfort/fonts/DejaVuSans.ttf", "share/tapfort/fonts/DejaVuSans-Bold.ttf",
        "share/applications/tapfort.desktop", "share/icons/hicolor/256x256/apps/tapfort.png"})
    EXPECT_TRUE(fs::exists(prefix.File(part))) << part;

  const std::string program = prefix.File("bin/tapfort");
  std::string out = Shell("cd " + elsewhere.Path() + " && " + program +
                              " --headless --autoplay 1 --seed 1 --data-dir " + data.Path(),
                          status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("level 0 Level_01 won"), std::string::npos) << out;

  // It is the installed content that it reads: take a level out of it.
  const std::string levels = prefix.File("share/tapfort/content/_Configuration/Levels");
  const std::string checked = Shell(program + " --check-content", status);
  EXPECT_EQ(status, 0) << checked;
  fs::remove(levels + "/Level_40.json");
  const std::string broken = Shell(program + " --check-content", status);
  EXPECT_NE(status, 0) << broken;
  EXPECT_NE(broken.find("Level_40"), std::string::npos) << broken;
}

}  // namespace
