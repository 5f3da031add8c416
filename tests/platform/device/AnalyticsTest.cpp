// Analytics reports as JSON lines in the data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Analytics.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"

using engine::Analytics;

// Every test writes into a scratch folder of its own. SetUp points the global data path there
// before the test body asks for the Analytics service, and TearDown takes the path off it while
// dir still exists.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Paths::SetPersistentDataPath(dir.Path()); }
  void TearDown() override { engine::Paths::SetPersistentDataPath(""); }

  // Reads the file afresh on each call. The newline that ends the last report adds no empty entry,
  // but a torn tail without a newline would count as a line.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::stringstream text(dir.Read(Analytics::FILE_NAME));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  testsupport::ScratchDir dir;
  engine::Engine engine_;
};

TEST_F(AnalyticsTest, EachReportAppendsOneLineWithNullsForAbsentValues) {
  Analytics& analytics = engine_.Service<Analytics>();
  // 2024-03-05T07:08:09Z
  analytics.SetClock(
      [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1709622489)); });
  analytics.GameStarted();
  analytics.GameFinished(true, 0, "0");
  analytics.GameFinished(false, 12.5f, "3", {{"reason", "castle fell"}});

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Compared as raw text, so the order of the keys and the nulls written for absent values are
  // pinned too.
  EXPECT_EQ(
      lines[0],
      R"({"event":"game_started","levelName":null,"levelComplete":null,"score":null,"time":"2024-03-05T07:08:09Z"})");
  auto won = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(won["event"], "game_finished");
  EXPECT_EQ(won["levelName"], "0");
  EXPECT_EQ(won["levelComplete"], true);
  // A score of 0 was passed in, so it has to show as a number and not as the null of an absent
  // score.
  EXPECT_EQ(won["score"], 0.0);
  EXPECT_FALSE(won.contains("properties"));
  auto lost = nlohmann::ordered_json::parse(lines[2]);
  EXPECT_EQ(lost["levelComplete"], false);
  EXPECT_EQ(lost["score"], 12.5);
  EXPECT_EQ(lost["properties"]["reason"], "castle fell");
}

// No clock is set here, so only the shape of the time can be checked.
TEST_F(AnalyticsTest, TimeIsUtcIsoAndAFailedWriteOnlyWarns) {
  Analytics& analytics = engine_.Service<Analytics>();
  std::vector<engine::AnalyticsEvent> seen;
  analytics.Subscribe([&](const engine::AnalyticsEvent& e) { seen.push_back(e); });
  analytics.GameStarted("7");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(std::regex_match(seen[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << seen[0].time;

  // The log file's place is taken by a folder: the report still reaches listeners.
  dir.Write(Analytics::FILE_NAME, "");
  // The file has to go first: create_directory does not replace an existing file.
  std::filesystem::remove(dir.File(Analytics::FILE_NAME));
  std::filesystem::create_directory(dir.File(Analytics::FILE_NAME));
  int warnings = 0;
  // The mirror setting is global, so it is switched back on below once the expected warning has
  // passed.
  engine::Log::SetMirrorToStderr(false);
  int id = engine::Log::Subscribe(
      [&](const engine::LogMessage& m) { warnings += m.type == engine::LogType::Warning; });
  analytics.GameFinished(true, 0, "7");
  // The listener holds a reference to the local counter and must not outlive it.
  engine::Log::Unsubscribe(id);
  engine::Log::SetMirrorToStderr(true);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(seen.size(), 2u);
}

// A kill in the middle of a report leaves a torn last line: the next run cuts
// it off before it reports, so every line of the file reads as JSON.
TEST_F(AnalyticsTest, ATornLastLineIsCutOffBeforeTheNextReport) {
  const std::string whole =
      R"({"event":"game_started","levelName":"1","levelComplete":null,"score":null,"time":"t"})";
  // The first text keeps one whole line, so two reports make three lines. The second is nothing
  // but a torn line, so only the two reports remain.
  for (const std::string& before : {whole + "\n" + whole.substr(0, 30), whole.substr(0, 12)}) {
    SCOPED_TRACE(before);
    dir.Write(Analytics::FILE_NAME, before);
    // A new engine for each text plays the next run, with an Analytics service that has not
    // reported yet.
    engine::Engine engine;
    engine.Service<Analytics>().GameStarted("2");
    engine.Service<Analytics>().GameStarted("3");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), before.find('\n') == std::string::npos ? 2u : 3u);
    for (const auto& line : lines) EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(lines.back())["levelName"], "3");
  }
}
