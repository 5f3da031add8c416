// Upload of captured messages to a real log server on the loopback interface:
// the request on the wire, the settings switch, and servers that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/AspNetData.h"
#include "diagnostics/GUIConfigSceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/SystemInfo.h"
#include "platform/http/HttpClient.h"
#include "platform/http/UploadQueue.h"
#include "platform/storage/Paths.h"
#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"
#include "support/SilentServer.h"

using KIVExtensions::ConfigGUI::GUIConfigSceneManager;
using KIVExtensions::ConfigGUI::Networking::AspNetData;
using KIVExtensions::ConfigGUI::Networking::HttpsMessage;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr const char* kGuid = "5b2f7c1e-game";

std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

class LogUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(data_.Path());
    engine::Paths::SetResourcesPath(content_.Path());
  }
  void TearDown() override {
    engine_.reset();
    engine::Paths::SetPersistentDataPath("");
    engine::Paths::SetResourcesPath("");
    engine::Log::SetMirrorToStderr(true);
  }

  void Settings(bool enabled, const std::string& address) {
    content_.Write(
        "HttpsLogSenderSettings.json",
        nlohmann::json{{"Enabled", enabled}, {"ServerAddress", address}, {"GameGUID", kGuid}}
            .dump());
  }
  GUIConfigSceneManager& Start() {
    engine_ = std::make_unique<engine::Engine>();
    engine_->Scenes().Register("Main", [](engine::Scene& s) { GUIConfigSceneManager::Create(s); });
    engine_->Scenes().LoadSceneNow("Main");
    engine_->Tick(kStep);
    return *GUIConfigSceneManager::Instance();
  }
  // Ticks frames until `done` holds, for at most a few seconds of real time
  // (the server answers from its own thread).
  bool TickUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->Tick(kStep);
      std::this_thread::yield();
    }
    return true;
  }
  size_t InFlight() { return engine::HttpClient::Current().InFlight(); }

  testsupport::ScratchDir data_;
  testsupport::ScratchDir content_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(LogUploadTest, OneMessageIsOnePostWithTheExactBody) {
  testsupport::LoopbackServer server;
  Settings(true, server.Address());
  Start();

  engine::Log::Info("All data cleared!");
  ASSERT_TRUE(TickUntil([&] { return server.Count() == 1 && InFlight() == 0; }));

  auto request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/ClientCommunicationApi");
  EXPECT_EQ(request.contentType, "application/json");
  EXPECT_EQ(request.body,
            std::string(R"({"LogType":"Log","Message":"All data cleared!","GUID":")") + kGuid +
                R"(","DeviceModel":)" + Quoted(engine::SystemInfo::DeviceModel()) + "}");
}

TEST_F(LogUploadTest, EachKindOfMessageArrivesWithItsTypeAndEscapedText) {
  struct Case {
    const char* name;
    std::function<void()> emit;
    std::string logType;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"exception carries its trace", [] { engine::Log::Exception("Grid is empty", "at A\nat B"); },
       "Exception", "Grid is empty\n at A\nat B"},
      {"quotes and line breaks", [] { engine::Log::Warning("say \"hi\"\r\n\tbye\\"); }, "Warning",
       "say \"hi\"\r\n\tbye\\"},
      {"error", [] { engine::Log::Error("Missing template: Castle"); }, "Error",
       "Missing template: Castle"},
      {"failed assertion", [] { engine::Log::Assert("HP < 0"); }, "Assert", "HP < 0"},
  };
  testsupport::LoopbackServer server;
  Settings(true, server.Address());
  Start();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].emit();
    ASSERT_TRUE(TickUntil([&] { return server.Count() == i + 1; }));
    const std::string body = server.Requests().at(i).body;
    // Compact JSON: every control character is escaped, nothing raw on the wire.
    EXPECT_EQ(body.find_first_of("\r\n\t"), std::string::npos) << body;
    EXPECT_EQ(body, AspNetData(cases[i].logType, cases[i].message, kGuid,
                               engine::SystemInfo::DeviceModel())
                        .JsonBody());
    auto parsed = nlohmann::json::parse(body);
    EXPECT_EQ(parsed["LogType"], cases[i].logType);
    EXPECT_EQ(parsed["Message"], cases[i].message);
  }
}

TEST_F(LogUploadTest, ThreeMessagesMakeThreeRequests) {
  testsupport::LoopbackServer server;
  Settings(true, server.Address());
  Start();
  engine::Log::Info("one");
  engine::Log::Info("two");
  engine::Log::Info("three");
  EXPECT_EQ(InFlight(), 3u);  // all started in the same frame, none waits for another
  ASSERT_TRUE(TickUntil([&] { return server.Count() == 3 && InFlight() == 0; }));
  std::set<std::string> messages;
  for (const auto& r : server.Requests()) messages.insert(nlohmann::json::parse(r.body)["Message"]);
  EXPECT_EQ(messages, (std::set<std::string>{"one", "two", "three"}));
}

TEST_F(LogUploadTest, DisabledSettingsSendNothingButTheMessageIsStored) {
  testsupport::LoopbackServer server;
  Settings(false, server.Address());
  GUIConfigSceneManager& manager = Start();
  engine::Log::Info("kept at home");
  EXPECT_EQ(InFlight(), 0u);
  // Settings are read for every message: switching on sends only what follows.
  Settings(true, server.Address());
  engine::Log::Info("sent");
  ASSERT_TRUE(TickUntil([&] { return server.Count() == 1 && InFlight() == 0; }));
  EXPECT_EQ(nlohmann::json::parse(server.Requests().at(0).body)["Message"], "sent");
  ASSERT_EQ(manager.LOG().size(), 2u);
  EXPECT_EQ(manager.LOG()[0].LogString, "kept at home");
}

TEST_F(LogUploadTest, FailingServersChangeNothingAndAreNotRetried) {
  struct Case {
    const char* name;
    int status;  // the loopback server's answer; 0: no server at that address
  };
  for (const Case& c : {Case{"answers 500", 500}, Case{"server down", 0}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<testsupport::LoopbackServer> server;
    if (c.status) server = std::make_unique<testsupport::LoopbackServer>(c.status, "boom");
    Settings(true, server ? server->Address() : testsupport::ClosedAddress());
    GUIConfigSceneManager& manager = Start();

    engine::Log::Warning("lost arrows");
    ASSERT_TRUE(TickUntil([&] { return InFlight() == 0; }));
    for (int i = 0; i < 30; ++i) engine_->Tick(kStep);  // frames go on
    if (server) {
      EXPECT_EQ(server->Count(), 1u);
    }
    EXPECT_EQ(InFlight(), 0u);
    // The failure itself is neither stored nor sent.
    ASSERT_EQ(manager.LOG().size(), 1u);
    EXPECT_EQ(manager.LOG()[0].LogString, "lost arrows");
    engine_.reset();
    std::filesystem::remove(data_.File("GUICONFIG_LOG"));
  }
  EXPECT_EQ(engine::HttpClient::LiveTransfers(), 0u);
}

TEST_F(LogUploadTest, ServerThatNeverAnswersIsDroppedAtShutdown) {
  testsupport::SilentServer server;
  Settings(true, server.Address());
  Start();
  engine::Log::Info("into the void");
  engine::Log::Info("and again");
  for (int i = 0; i < 120; ++i) engine_->Tick(kStep);
  EXPECT_EQ(InFlight(), 2u);
  EXPECT_EQ(engine_->GetTime().frameCount, 121);
  engine_.reset();
  EXPECT_EQ(engine::HttpClient::LiveTransfers(), 0u);
}

// Settings that cannot be used turn uploads off with one warning, not an
// error per message; every message is still stored.
TEST_F(LogUploadTest, SettingsThatCannotBeUsedTurnUploadsOffWithOneWarning) {
  auto settings = [](const std::string& address) {
    return nlohmann::json{{"Enabled", true}, {"ServerAddress", address}, {"GameGUID", kGuid}}
        .dump();
  };
  struct Case {
    const char* name;
    std::optional<std::string> settingsFile;  // nullopt: no file
    std::string report;                       // part of the warning
  };
  const std::vector<Case> cases = {
      {"bad address", settings("not an address"), "not an absolute http or https address"},
      {"not http", settings("ftp://127.0.0.1"), "not an absolute http or https address"},
      {"no host", settings("http:///api"), "not an absolute http or https address"},
      {"settings missing", std::nullopt, "are missing"},
      {"settings malformed", R"({"Enabled":"yes"})", "\"Enabled\" must be true or false"},
      // Cut in the warning: the whole of it would be stored and sent with it.
      {"10 MB address", settings(std::string(10'000'000, 'x')),
       "'" + std::string(200, 'x') + "...' (10000000 characters) is not an absolute http"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(content_.File("HttpsLogSenderSettings.json"));
    if (c.settingsFile) content_.Write("HttpsLogSenderSettings.json", *c.settingsFile);
    GUIConfigSceneManager& manager = Start();
    size_t before = manager.LOG().size();  // entries of the previous case stay stored
    engine::Log::Info("first");
    engine::Log::Info("second");
    for (int i = 0; i < 10; ++i) engine_->Tick(kStep);
    EXPECT_EQ(InFlight(), 0u);

    std::vector<std::string> texts;
    for (size_t i = before; i < manager.LOG().size(); ++i)
      texts.push_back(manager.LOG()[i].LogString);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "first");
    EXPECT_NE(texts[1].find(c.report), std::string::npos) << texts[1].substr(0, 1000);
    EXPECT_LT(texts[1].size(), 1000u);
    EXPECT_EQ(texts[2], "second");
    engine_.reset();
  }
}

// Real loopback servers that never answer, answer slowly, answer 500, or
// refuse: uploads in flight never pass the cap, the queue's overflow is
// dropped and logged once, nothing is retried, and every message is stored.
TEST_F(LogUploadTest, FailingAndSilentServersHoldFewSocketsAndEveryMessageIsStored) {
  struct Case {
    const char* name;
    int status;      // the answer; 0: no answer
    int delayMs;     // before the answer
    bool listening;  // false: the port refuses
  };
  const Case cases[] = {
      {"never answers", 0, 0, true},
      {"answers slowly", 200, 150, true},
      {"answers 500", 500, 0, true},
      {"refuses", 0, 0, false},
  };
  constexpr int kMessages = 40;
  engine::UploadQueue::Limits limits;
  limits.maxWaiting = 8;
  limits.connectTimeoutMs = 300;
  limits.totalTimeoutMs = 400;  // the silent server's uploads end here
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<testsupport::SilentServer> silent;
    std::unique_ptr<testsupport::LoopbackServer> server;
    std::string address = testsupport::ClosedAddress();
    if (c.listening && c.status == 0) {
      silent = std::make_unique<testsupport::SilentServer>();
      address = silent->Address();
    } else if (c.listening) {
      server = std::make_unique<testsupport::LoopbackServer>(c.status, "answer", c.delayMs);
      address = server->Address();
    }
    Settings(true, address);
    GUIConfigSceneManager& manager = Start();
    engine::UploadQueue& queue = engine_->Service<engine::UploadQueue>();
    queue.SetLimits(limits);
    size_t most = 0;
    for (int i = 0; i < kMessages; ++i) {
      engine::Log::Info("message " + std::to_string(i));
      most = std::max(most, InFlight());
      if (i % 4 == 0) engine_->Tick(kStep);
    }
    ASSERT_TRUE(TickUntil([&] {
      most = std::max(most, InFlight());
      return queue.InFlight() == 0 && queue.Waiting() == 0;
    }));
    EXPECT_LE(most, limits.maxInFlight);
    EXPECT_EQ(queue.Started(), queue.Ended()) << "every upload ended: answer, failure or time-out";
    EXPECT_GE(queue.Started() + queue.Dropped(), uint64_t(kMessages));
    EXPECT_EQ(queue.Refused(), 0u);
    if (server) {
      EXPECT_EQ(server->Count(), queue.Started()) << "each upload reaches the server once";
    }
    int stored = 0, dropReports = 0;
    for (const auto& log : manager.LOG()) {
      stored += log.LogString.rfind("message ", 0) == 0;
      dropReports += log.LogString.find("dropped unsent") != std::string::npos;
    }
    EXPECT_EQ(stored, kMessages);
    EXPECT_EQ(dropReports, queue.Dropped() ? 1 : 0) << queue.Dropped() << " dropped";
    if (c.status == 0 || c.delayMs) {
      EXPECT_GT(queue.Dropped(), 0u) << "forty messages against a slow end overflow the queue";
    }
    engine_.reset();
    std::filesystem::remove(data_.File("GUICONFIG_LOG"));
  }
  EXPECT_EQ(engine::HttpClient::LiveTransfers(), 0u);
}

}  // namespace
