// Every file the game reads, replaced by something that is not a small
// regular file (the progress, the preferences, the stored log and the
// upload's cursor, the analytics, the console's marker and values): a FIFO
// (whose open() waits for a writer), a folder, and a
// 3 GB file (sparse, so it costs no disk). The game must neither wait for
// any of them nor read one whole: each run ends by itself within its frames,
// at the memory of a normal run, and says which file it could not use. A
// FIFO must not keep SIGTERM from ending the game either.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  bool exited = false;  // by itself, before the deadline
  int status = -1;
  long maxRssKb = 0;
  std::string err;
};

// Runs the game headless on `dataDir`; kills it at `deadlineSeconds`. When
// `termAfterSeconds` is set, sends SIGTERM then (the run is long otherwise).
GameRun RunGame(const testsupport::ScratchDir& scratch, const std::string& dataDir, int frames,
                double deadlineSeconds, double termAfterSeconds = 0) {
  const std::string errPath = scratch.File("err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    const std::string framesText = std::to_string(frames);
    ::execl(TAPFORT_BINARY, TAPFORT_BINARY, "--headless", "--seed", "5", "--frames",
            framesText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  GameRun run;
  const auto start = std::chrono::steady_clock::now();
  bool termSent = false;
  for (;;) {
    int raw = 0;
    rusage usage{};
    const pid_t done = ::wait4(pid, &raw, WNOHANG, &usage);
    if (done == pid) {
      run.exited = true;
      run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      run.maxRssKb = usage.ru_maxrss;
      break;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (termAfterSeconds > 0 && !termSent && elapsed >= termAfterSeconds) {
      ::kill(pid, SIGTERM);
      termSent = true;
    }
    if (elapsed >= deadlineSeconds) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &raw, 0, &usage);
      break;
    }
    // A real process: its time passes on the wall clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.err = scratch.Read("err");
  return run;
}

enum class Hostile { Fifo, Folder, Huge };

const char* Name(Hostile h) {
  switch (h) {
    case Hostile::Fifo:
      return "a FIFO";
    case Hostile::Folder:
      return "a folder";
    case Hostile::Huge:
      return "a 3 GB file";
  }
  return "?";
}

void Make(Hostile h, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  switch (h) {
    case Hostile::Fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
      break;
    case Hostile::Folder:
      fs::create_directories(path);
      break;
    case Hostile::Huge: {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0) << path;
      ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0) << path;  // sparse: no disk taken
      ::close(fd);
      break;
    }
  }
}

// The files the game reads at a start and in the first seconds of play, by
// their path in the data folder; `named` is what a warning about it contains
// (empty where the run has nothing to say about it).
struct DataFile {
  const char* path;
  const char* named;
};
const DataFile kDataFiles[] = {
    {"kivpp", "kivpp"},
    {"preferences.json", ""},  // read only when the console resets
    {"GUICONFIG_LOG", "GUICONFIG_LOG"},
    {"analytics.jsonl", "analytics.jsonl"},
    {"GUICONFIG_LOG_SENT", "GUICONFIG_LOG_SENT"},
    {"GUICONFIG_SAVE", ""},
    {"GUI_CONFIG_DATA/SAVE/GUI_SpawnInterval_GameplayConfiguration", ""},
};

class HostileFilesTest : public ::testing::Test {
 protected:
  std::string FreshDataDir(const std::string& name) {
    const std::string dir = scratch.File(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
  testsupport::ScratchDir scratch;
};

TEST_F(HostileFilesTest, NoDataFileStopsTheGameOrTakesItsMemory) {
  constexpr int kFrames = 240;
  const GameRun normal = RunGame(scratch, FreshDataDir("normal"), kFrames, 60);
  ASSERT_TRUE(normal.exited);
  ASSERT_EQ(normal.status, 0) << normal.err;
  for (const DataFile& file : kDataFiles) {
    for (Hostile h : {Hostile::Fifo, Hostile::Folder, Hostile::Huge}) {
      SCOPED_TRACE(std::string(Name(h)) + " at " + file.path);
      const std::string dir = FreshDataDir("hostile");
      // The console's values are read at start only once something was saved.
      if (std::string(file.path).rfind("GUI_CONFIG_DATA/", 0) == 0)
        scratch.Write("hostile/GUICONFIG_SAVE", R"({"Exists":true})");
      Make(h, dir + "/" + file.path);
      const GameRun run = RunGame(scratch, dir, kFrames, 20);
      EXPECT_TRUE(run.exited) << "the game did not end by itself\n" << run.err;
      if (!run.exited) continue;
      EXPECT_EQ(run.status, 0) << run.err;
      // Within a few MB of a run on a clean folder: nothing was read whole.
      EXPECT_LT(run.maxRssKb, normal.maxRssKb + 16 * 1024) << "normal " << normal.maxRssKb << " kB";
      if (*file.named) {
        EXPECT_NE(run.err.find(file.named), std::string::npos) << "the warning names the file:\n"
                                                               << run.err;
      }
      // What could not be used is kept for a person to look at, never lost.
      if (h == Hostile::Huge) {
        bool kept = fs::exists(dir + "/" + file.path);
        for (const auto& entry :
             fs::directory_iterator(fs::path(dir + "/" + file.path).parent_path()))
          kept |= entry.path().filename().string().rfind(
                      fs::path(file.path).filename().string() + ".corrupt", 0) == 0;
        EXPECT_TRUE(kept);
      }
    }
  }
}

TEST_F(HostileFilesTest, SigtermEndsAGameWhoseDataFilesAreFifos) {
  const std::string dir = FreshDataDir("fifos");
  for (const char* path : {"kivpp", "GUICONFIG_LOG", "analytics.jsonl"})
    Make(Hostile::Fifo, dir + "/" + path);
  // Far more frames than the run is given: only the signal ends it.
  const GameRun run = RunGame(scratch, dir, 100000000, 30, 3);
  ASSERT_TRUE(run.exited) << "SIGTERM did not end the game\n" << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
