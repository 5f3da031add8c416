// The start-up's warnings, said before the console manager exists (a
// damaged progress file read by the game scene's first objects, a damaged
// console value applied before any scene), reach the stored log and the log
// server like every later message: the real program on a data folder with
// both files damaged, uploading to a real server on the loopback interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

TEST(StartupLogTest, DamagedFilesAtStartUpAreInTheStoredLogAndReachTheServerInOrder) {
  testsupport::LoopbackServer server;
  testsupport::ScratchDir scratch;
  const std::string content = scratch.File("content");
  std::filesystem::copy(TAPFORT_DEFAULT_CONTENT_DIR, content,
                        std::filesystem::copy_options::recursive);
  scratch.Write(
      "content/HttpsLogSenderSettings.json",
      nlohmann::json{
          {"Enabled", true}, {"ServerAddress", server.Address()}, {"GameGUID", "startup-test"}}
          .dump());
  const std::string data = scratch.File("data");
  std::filesystem::create_directories(data + "/GUI_CONFIG_DATA/SAVE");
  scratch.Write("data/kivpp", "not the progress !!");
  scratch.Write("data/GUICONFIG_SAVE", R"({"Exists":true})");
  scratch.Write("data/GUI_CONFIG_DATA/SAVE/GUI_MinComboForModifier_GameplayConfiguration",
                R"({"value":5)");

  // Enough frames for the uploads of the start-up to be answered.
  const testsupport::ProgramOutcome o = testsupport::RunProgram(
      scratch, "--headless --frames 600 --content-dir " + content + " --data-dir " + data);
  ASSERT_EQ(o.status, 0) << o.err;

  const char* said[] = {"GUI_MinComboForModifier_GameplayConfiguration",
                        "Progress file '" /* ... kivpp' cannot be used */};
  const nlohmann::json stored = nlohmann::json::parse(scratch.Read("data/GUICONFIG_LOG"));
  std::vector<std::string> texts;
  for (const auto& entry : stored["Logs"]) texts.push_back(entry["LogString"]);
  std::vector<std::string> uploaded;
  for (const auto& r : server.Requests())
    uploaded.push_back(nlohmann::json::parse(r.body)["Message"]);
  size_t previousStored = 0, previousUploaded = 0;
  for (const char* part : said) {
    SCOPED_TRACE(part);
    size_t at = 0;
    while (at < texts.size() && texts[at].find(part) == std::string::npos) ++at;
    ASSERT_LT(at, texts.size()) << "not stored:\n" << scratch.Read("data/GUICONFIG_LOG");
    EXPECT_EQ(stored["Logs"][at]["LogType"], 2) << "a warning";
    EXPECT_GE(at, previousStored) << "in the order they were said";
    previousStored = at;
    size_t sent = 0;
    while (sent < uploaded.size() && uploaded[sent].find(part) == std::string::npos) ++sent;
    ASSERT_LT(sent, uploaded.size()) << "not uploaded (" << uploaded.size() << " requests)";
    EXPECT_GE(sent, previousUploaded);
    previousUploaded = sent;
  }
  // Each stored message reached the server once.
  EXPECT_EQ(uploaded.size(), texts.size());
  // Held with the times they were said at: never later than what followed.
  for (size_t i = 1; i < texts.size(); ++i)
    EXPECT_LE(stored["Logs"][i - 1]["Date"]["value"], stored["Logs"][i]["Date"]["value"]) << i;
}

}  // namespace
