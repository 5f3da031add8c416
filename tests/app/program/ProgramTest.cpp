// The program itself, run as a player or a tool would run it: exit statuses,
// a first headless run on an empty data folder, and a run that continues from
// a progress file written by hand.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ContentLoader.h"
#include "persistence/Encryptor.h"
#include "persistence/PlayerProgressHelper.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using Outcome = testsupport::ProgramOutcome;

// Runs the built program with a command line and judges it from outside, by its exit status, its
// two output streams and the files it leaves. Each test gets its own scratch folder, whose "data"
// subfolder serves as the game's data folder. A test prepares files there, calls Run, then reads
// the results back; ReadProgress undoes the encryption and the JSON of the progress file, so it is
// of use only once a run or the test has written one.
class ProgramTest : public ::testing::Test {
 protected:
  Outcome Run(const std::string& args) { return testsupport::RunProgram(scratch, args); }
  // With -p an existing folder is no error and keeps its files, so one test can call this several
  // times and get the same path.
  std::string DataDir() {
    const std::string dir = scratch.File("data");
    std::system(("mkdir -p " + dir).c_str());
    return dir;
  }
  // The caller must check `ok` before using the result. The reason for a failure is dropped here,
  // which is why a test may print the raw file instead.
  PlayerProgress ReadProgress(bool& ok) {
    PlayerProgress p;
    std::string problem;
    ok = PlayerProgressHelper::FromJson(Encryptor::DecryptBase64(scratch.Read("data/kivpp")), p,
                                        problem);
    return p;
  }
  testsupport::ScratchDir scratch;
};

TEST_F(ProgramTest, ExitStatusesOfTheCommandLine) {
  const std::string emptyContent = scratch.File("nocontent");
  std::system(("mkdir -p " + emptyContent).c_str());
  // A regular file where the last case names a data folder, so the program cannot save into it.
  scratch.Write("a-file", "not a folder");
  // The arguments are built with the table, so DataDir() has made its folder before the first case
  // runs.
  struct Case {
    std::string args;
    int status;
    const char* says;  // on either stream
  } cases[] = {
      {"--bogus", 2, "usage:"},
      {"--frames", 2, "needs a value"},
      {"--headless --frames ten", 2, "'ten'"},
      {"--size 540", 2, "usage:"},
      {"--help", 0, "usage:"},
      {"--check-content", 0, "content ok"},
      {"--check-content --content-dir " + emptyContent, 2, "_Configuration"},
      {"--headless --frames 3 --content-dir " + emptyContent + " --data-dir " + DataDir(), 2,
       "_Configuration"},
      {"--headless --frames 3 --scene Nowhere --data-dir " + DataDir(), 2,
       "unknown scene 'Nowhere'"},
      // The window's game loads while the window opens: its refusals are the same.
      {"--frames 3 --content-dir " + emptyContent + " --data-dir " + DataDir(), 2,
       "_Configuration"},
      {"--frames 3 --scene Nowhere --data-dir " + DataDir(), 2, "unknown scene 'Nowhere'"},
      {"--headless --frames 3 --data-dir " + scratch.File("a-file"), 2,
       "cannot use the data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    const std::string text = o.out + o.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

TEST_F(ProgramTest, AFirstHeadlessRunWritesAFreshProgressAndReportsTheStart) {
  Outcome o = Run("--headless --frames 120 --seed 3 --data-dir " + DataDir());
  ASSERT_EQ(o.status, 0) << o.err;
  bool decodable = false;
  PlayerProgress p = ReadProgress(decodable);
  ASSERT_TRUE(decodable) << scratch.Read("data/kivpp");
  // Nobody taps during these 120 frames, so no level is won and the count stays at 0.
  EXPECT_EQ(p.Level, 0);
  EXPECT_FALSE(p.TutorialDone);
  EXPECT_GT(p.appQuitTime, 0.0) << "the end of the frames is a quit, which stores the time";
  const std::string analytics = scratch.Read("data/analytics.jsonl");
  EXPECT_NE(analytics.find("\"event\":\"game_started\""), std::string::npos) << analytics;
  EXPECT_EQ(analytics.find("game_finished"), std::string::npos) << analytics;
}

TEST_F(ProgramTest, AProgressOfThreeWinsStartsTheFourthLevel) {
  // The content is loaded here too, so that the expected level name comes from it and a renamed
  // level does not break the test.
  auto loaded = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
  ASSERT_TRUE(loaded.Ok());
  const auto& levels = loaded.Content()->Levels->Levels;
  // Guards levels[3] below, which would otherwise read past the end of a short list.
  ASSERT_GT(levels.size(), 4u);
  const std::string data = DataDir();
  scratch.Write(
      "data/kivpp",
      Encryptor::EncryptBase64(std::string(
          R"({"Level":3,"TutorialDone":true,"IsLevelSaved":false,"ModIntroduced":true})")));

  Outcome o = Run("--headless --frames 120 --data-dir " + data);
  ASSERT_EQ(o.status, 0) << o.err;
  // Level counts the wins and is also the index of the next level from zero: 3 wins select
  // levels[3], which the message calls "Level 4".
  EXPECT_NE(o.err.find("Level 4 \"" + levels[3]->Name() + "\" starts"), std::string::npos) << o.err;
  bool decodable = false;
  PlayerProgress p = ReadProgress(decodable);
  ASSERT_TRUE(decodable);
  // Starting a level is not winning it, so the stored count is still 3 after the run.
  EXPECT_EQ(p.Level, 3);
  EXPECT_TRUE(p.TutorialDone);
}

// A save interrupted by a kill leaves its temporary beside the progress
// file; the next start removes it.
// Every folder the game saves into: the progress's, and the console's two.
TEST_F(ProgramTest, AStartRemovesTheTemporariesOfSavesCutShortByAKill) {
  const std::string data = DataDir();
  std::system(
      ("mkdir -p " + data + "/GUI_CONFIG_DATA/SAVE " + data + "/GUI_CONFIG_DATA/DEFAULT").c_str());
  // Each name is a dot, the name of the file being saved, ".tmp-" and six characters; there is one
  // for each folder.
  const std::vector<std::string> left = {
      "data/.kivpp.tmp-Zz99Yy",
      "data/GUI_CONFIG_DATA/SAVE/.GUI_MaxHP_LevelsConfiguration.tmp-Aa11Bb",
      "data/GUI_CONFIG_DATA/DEFAULT/.GUI_MaxHP_LevelsConfiguration.tmp-Cc22Dd",
  };
  for (const std::string& file : left) {
    scratch.Write(file, "half a save");
    // Set back two hours because a start may leave young temporaries in place, as CrashTest allows
    // for. This must follow the write, which would set the time to now again.
    std::filesystem::last_write_time(
        scratch.File(file), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  // Two frames are enough, as the removal belongs to the start and not to play.
  Outcome o = Run("--headless --frames 2 --data-dir " + data);
  ASSERT_EQ(o.status, 0) << o.err;
  for (const std::string& file : left) {
    EXPECT_FALSE(scratch.Has(file)) << file;
    // Only the last part of the path is looked for, such as ".kivpp.tmp-Zz99Yy", so the message
    // may name the folder in its own way.
    const std::string name = std::filesystem::path(file).filename().string();
    EXPECT_NE(o.err.find(name), std::string::npos) << o.err;
  }
}

}  // namespace
