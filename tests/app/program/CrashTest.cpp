// The game killed with SIGKILL at random moments while the bot plays and
// saves, again and again on one data folder: after every kill the progress
// file decodes and has not gone backwards, and after the last one a start
// leaves the log and analytics files readable (or repaired). The suite kills
// a couple of dozen times; TAPFORT_CRASH_KILLS=500 is the long run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "diagnostics/LogSave.h"
#include "persistence/PlayerProgressHelper.h"
#include "support/ScratchDir.h"

namespace {

int Kills() {
  const char* text = std::getenv("TAPFORT_CRASH_KILLS");
  return text ? std::max(1, std::atoi(text)) : 24;
}

// Starts the program on `data` with the bot and the board dump, lets it play
// for `ms` of real time (its output read meanwhile), then kills it.
void PlayAndKill(const std::string& data, int seed, int ms) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], 1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(out[0]);
    const std::string seedText = std::to_string(seed);
    ::execl(TAPFORT_BINARY, TAPFORT_BINARY, "--headless", "--autoplay", "1000", "--dump-board",
            "--seed", seedText.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // The moment of the kill is real time in the other process: the one wait
  // here is for that peer, on its output.
  char buffer[4096];
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          end - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) > 0 && ::read(out[0], buffer, sizeof buffer) <= 0)
      break;
  }
  ::kill(child, SIGKILL);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
}

int LevelInFile(const testsupport::ScratchDir& data, std::string& problem) {
  std::string text = data.Read(PlayerProgressHelper::FILE_NAME);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  PlayerProgress progress;
  if (!PlayerProgressHelper::Decode(text, progress, problem)) return -1;
  return progress.Level;
}

TEST(CrashTest, KillsAtRandomMomentsNeverCostProgressOrLeaveAFileUnreadable) {
  testsupport::ScratchDir data;
  std::mt19937 random(20261224);
  int best = 0;
  const int kills = Kills();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // From just after the start to well into play.
    const int ms = std::uniform_int_distribution<int>(30, 1500)(random);
    PlayAndKill(data.Path(), kill % 7 + 1, ms);
    if (!data.Has(PlayerProgressHelper::FILE_NAME)) continue;  // killed before the first write
    std::string problem;
    const int level = LevelInFile(data, problem);
    ASSERT_GE(level, 0) << "the progress file does not decode: " << problem;
    ASSERT_GE(level, best) << "the progress went backwards";
    best = level;
    ASSERT_FALSE(data.Has("kivpp.corrupt")) << "a progress file was set aside";
  }
  EXPECT_GT(best, 0) << "the kills came before any level was won";

  // One more start: it repairs what the last kill tore, and removes nothing else.
  const std::string command = std::string(TAPFORT_BINARY) + " --headless --frames 30 --data-dir " +
                              data.Path() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string problem;
  EXPECT_GE(LevelInFile(data, problem), best) << problem;
  EXPECT_NO_THROW(KIVExtensions::ConfigGUI::LogSave::Parse(data.Read("GUICONFIG_LOG"), "log"));
  std::istringstream lines(data.Read("analytics.jsonl"));
  int reports = 0;
  for (std::string line; std::getline(lines, line); ++reports)
    EXPECT_NO_THROW(nlohmann::json::parse(line)) << "analytics line " << reports << ": " << line;
  EXPECT_GT(reports, 0);
  int temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
    temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
  EXPECT_LE(temporaries, kills) << "at most one temporary per kill, the young ones";
}

}  // namespace
