// Upload of captured messages to a real log server on the loopback interface:
// the request on the wire, the settings switch, and servers that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devconsole/GUIConfigSceneManager.h"
#include "diagnostics/AspNetData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/SystemInfo.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Paths.h"
#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"
#include "support/SilentServer.h"

using KIVExtensions::ConfigGUI::GUIConfigSceneManager;
using KIVExtensions::ConfigGUI::Networking::AspNetData;
using KIVExtensions::ConfigGUI::Networking::HttpsMessage;
using KIVExtensions::ConfigGUI::Networking::LogOutbox;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr const char* kGuid = "5b2f7c1e-game";

// Turns text into a JSON string with its quotes and escapes. The device model depends on the
// machine, so it cannot be written into an expected body as a literal.
std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

class LogUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(data_.Path());
    engine::Paths::SetResourcesPath(content_.Path());
  }
  void TearDown() override {
    // The engine goes first, ending its transfers while the data and resource paths are still set.
    // The paths and the mirror switch are static state, so they are put back for the next test.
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
  bool TickUntil(const std::function<bool()>& done, int seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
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
  // Declared last and so destroyed first, before the folders the engine works in are removed.
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(LogUploadTest, OneMessageIsOnePostWithTheExactBody) {
  testsupport::LoopbackServer server;
  Settings(true, server.Address());
  Start();

  engine::Log::Info("All data cleared!");
  // The server's count shows that the request arrived, and zero in flight shows that the client
  // has finished with the answer too.
  ASSERT_TRUE(TickUntil([&] { return server.Count() == 1 && InFlight() == 0; }));

  auto request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/api/ClientCommunicationApi");
  EXPECT_EQ(request.contentType, "application/json");
  // The body is compared as text, so the order of the members and the absence of spaces are
  // checked along with the values.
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
  // Only the exception has a trace. It follows the text after a line break and one space: "Grid is
  // empty", then "\n ", then "at A\nat B".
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
    // Waiting for each request before the next message ties request i to case i; uploads in
    // parallel could arrive in another order.
    ASSERT_TRUE(TickUntil([&] { return server.Count() == i + 1; }));
    const std::string body = server.Requests().at(i).body;
    // Compact JSON: every control character is escaped, nothing raw on the wire.
    EXPECT_EQ(body.find_first_of("\r\n\t"), std::string::npos) << body;
    EXPECT_EQ(body, AspNetData(cases[i].logType, cases[i].message, kGuid,
                               engine::SystemInfo::DeviceModel())
                        .JsonBody());
    // Parsing the body back checks the values without relying on AspNetData, which the comparison
    // above uses to build its expected text.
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
  EXPECT_EQ(InFlight(), 1u);  // one at a time, so they arrive in their order
  ASSERT_TRUE(TickUntil([&] { return server.Count() == 3 && InFlight() == 0; }));
  std::vector<std::string> messages;
  for (const auto& r : server.Requests())
    messages.push_back(nlohmann::json::parse(r.body)["Message"]);
  EXPECT_EQ(messages, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(LogUploadTest, DisabledSettingsSendNothingButTheMessageIsStored) {
  testsupport::LoopbackServer server;
  Settings(false, server.Address());
  GUIConfigSceneManager& manager = Start();
  engine::Log::Info("kept at home");
  // An enabled upload is in flight as soon as the message is logged, so zero here, without a tick,
  // already shows that none was started.
  EXPECT_EQ(InFlight(), 0u);
  // Settings are read for every message: switching on sends only what follows
  // (what was captured while uploads were off is not for the server).
  Settings(true, server.Address());
  engine::Log::Info("sent");
  // A count of exactly one also shows that the earlier message was not held back and sent once
  // uploads were switched on.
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
  // Status 0 starts no server and points the settings at a closed address, so the connection
  // itself fails; with 500 the request arrives but is answered with an error.
  for (const Case& c : {Case{"answers 500", 500}, Case{"server down", 0}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<testsupport::LoopbackServer> server;
    if (c.status) server = std::make_unique<testsupport::LoopbackServer>(c.status, "boom");
    Settings(true, server ? server->Address() : testsupport::ClosedAddress());
    GUIConfigSceneManager& manager = Start();

    engine::Log::Warning("lost arrows");
    ASSERT_TRUE(TickUntil([&] { return InFlight() == 0; }));
    // Thirty further frames, half a second of game time, give a retry the chance to show up as a
    // second request or a transfer in flight.
    for (int i = 0; i < 30; ++i) engine_->Tick(kStep);  // frames go on
    if (server) {
      EXPECT_EQ(server->Count(), 1u);
    }
    EXPECT_EQ(InFlight(), 0u);
    // The failure itself is neither stored nor sent.
    ASSERT_EQ(manager.LOG().size(), 1u);
    EXPECT_EQ(manager.LOG()[0].LogString, "lost arrows");
    engine_.reset();
    // The log file outlives the engine. Without this removal the next case would load the stored
    // entry and the size check of one would fail.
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
  EXPECT_EQ(InFlight(), 1u);  // the second waits in the stored log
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
// refuse: uploads in flight never pass the cap and nothing is retried; a
// server that answers (whatever it answers) gets every message once, one
// that does not is given up after a few failures in a row, and every
// message is stored.
TEST_F(LogUploadTest, FailingAndSilentServersHoldFewSocketsAndEveryMessageIsStored) {
  struct Case {
    const char* name;
    int status;      // the answer; 0: no answer
    int delayMs;     // before the answer
    bool listening;  // false: the port refuses
  };
  const Case cases[] = {
      {"never answers", 0, 0, true},
      {"answers slowly", 200, 100, true},
      {"answers 500", 500, 0, true},
      {"refuses", 0, 0, false},
  };
  constexpr int kMessages = 40;
  LogOutbox::Limits limits;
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
    LogOutbox& outbox = *manager.Outbox();
    outbox.SetLimits(limits);
    size_t most = 0;
    for (int i = 0; i < kMessages; ++i) {
      engine::Log::Info("message " + std::to_string(i));
      most = std::max(most, InFlight());
      if (i % 4 == 0) engine_->Tick(kStep);
    }
    ASSERT_TRUE(TickUntil(
        [&] {
          most = std::max(most, InFlight());
          return outbox.InFlight() == 0 &&
                 (outbox.Stopped() || outbox.Started() == manager.LOG().size());
        },
        15));
    EXPECT_LE(most, limits.maxInFlight);
    EXPECT_EQ(outbox.Started(), outbox.Ended())
        << "every upload ended: answer, failure or time-out";
    int stored = 0, stops = 0;
    for (const auto& log : manager.LOG()) {
      stored += log.LogString.rfind("message ", 0) == 0;
      stops += log.LogString.rfind("Log upload stops for this run", 0) == 0;
    }
    EXPECT_EQ(stored, kMessages);
    if (server) {
      EXPECT_FALSE(outbox.Stopped());
      EXPECT_EQ(server->Count(), manager.LOG().size()) << "each message reaches the server once";
      EXPECT_EQ(stops, 0);
    } else {
      EXPECT_TRUE(outbox.Stopped());
      EXPECT_EQ(stops, 1);
      EXPECT_LE(outbox.Started(),
                static_cast<uint64_t>(limits.maxFailuresInRow) + limits.maxInFlight - 1);
    }
    engine_.reset();
    std::filesystem::remove(data_.File("GUICONFIG_LOG"));
    std::filesystem::remove(data_.File("GUICONFIG_LOG_SENT"));
  }
  EXPECT_EQ(engine::HttpClient::LiveTransfers(), 0u);
}

// A burst in one frame, far more than can be in flight, against a healthy
// server: every message arrives, once, in the order of capture.
TEST_F(LogUploadTest, ABurstOf500MessagesInOneFrameArrivesCompleteInOrderOnce) {
  testsupport::LoopbackServer server;
  Settings(true, server.Address());
  GUIConfigSceneManager& manager = Start();
  constexpr int kMessages = 500;
  for (int i = 0; i < kMessages; ++i) engine::Log::Info("burst " + std::to_string(i));
  EXPECT_EQ(InFlight(), LogOutbox::MAX_IN_FLIGHT);
  size_t most = 0;
  ASSERT_TRUE(TickUntil(
      [&] {
        most = std::max(most, InFlight());
        return server.Count() >= kMessages && InFlight() == 0;
      },
      30));
  EXPECT_LE(most, LogOutbox::MAX_IN_FLIGHT);
  std::vector<int> arrived;
  for (const auto& r : server.Requests()) {
    const std::string text = nlohmann::json::parse(r.body)["Message"];
    if (text.rfind("burst ", 0) == 0) arrived.push_back(std::stoi(text.substr(6)));
  }
  ASSERT_EQ(arrived.size(), size_t(kMessages));
  for (int i = 0; i < kMessages; ++i) ASSERT_EQ(arrived[i], i) << "each once, in order";
  EXPECT_EQ(server.Count(), manager.LOG().size());
}

// A server that never answers: the uploads stop after a few failures in a
// row, with the sockets at the cap all along and nothing queued in memory;
// the rest waits in the stored log. When the server is back and the game
// starts again, every message never sent arrives, once, and none of those
// already tried is sent again.
TEST_F(LogUploadTest, AfterAServerThatNeverAnswersTheNextStartSendsEveryStoredMessage) {
  LogOutbox::Limits limits;
  limits.connectTimeoutMs = 200;
  limits.totalTimeoutMs = 300;
  std::vector<std::string> tried;
  {
    testsupport::SilentServer silent;
    Settings(true, silent.Address());
    GUIConfigSceneManager& manager = Start();
    manager.Outbox()->SetLimits(limits);
    size_t most = 0;
    for (int i = 0; i < 600; ++i) {
      engine::Log::Info("waiting " + std::to_string(i));
      if (i % 100 == 0) engine_->Tick(kStep);
      most = std::max(most, engine::HttpClient::LiveTransfers());
    }
    ASSERT_TRUE(TickUntil([&] {
      most = std::max(most, engine::HttpClient::LiveTransfers());
      return manager.Outbox()->Stopped() && InFlight() == 0;
    }));
    EXPECT_LE(most, limits.maxInFlight);
    const size_t sent = manager.Outbox()->Started();
    EXPECT_LE(sent, static_cast<size_t>(limits.maxFailuresInRow) + limits.maxInFlight - 1);
    for (size_t i = 0; i < sent; ++i) tried.push_back(manager.LOG()[i].LogString);
    engine_.reset();
  }
  testsupport::LoopbackServer server;
  Settings(true, server.Address());
  GUIConfigSceneManager& manager = Start();
  const size_t stored = manager.LOG().size();
  ASSERT_TRUE(
      TickUntil([&] { return server.Count() >= stored - tried.size() && InFlight() == 0; }, 30));
  std::vector<std::string> arrived;
  for (const auto& r : server.Requests())
    arrived.push_back(nlohmann::json::parse(r.body)["Message"]);
  std::multiset<std::string> got(arrived.begin(), arrived.end());
  for (const std::string& text : tried) EXPECT_EQ(got.count(text), 0u) << "sent again: " << text;
  for (size_t i = tried.size(); i < stored; ++i)
    EXPECT_EQ(got.count(manager.LOG()[i].LogString), 1u) << manager.LOG()[i].LogString;
  EXPECT_EQ(arrived.size(), manager.LOG().size() - tried.size());
}

// A server whose answer is 1 GiB: the uploader keeps none of it, so the
// game's memory stays where a normal answer leaves it, and the uploads end
// as answered, not as failures.
TEST_F(LogUploadTest, AHugeAnswerIsNotKept) {
  auto peakKb = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0L;
  };
  auto resetPeak = [] { std::ofstream("/proc/self/clear_refs") << "5"; };
  httplib::Server huge;
  static constexpr size_t kAnswer = size_t(1) << 30;
  std::atomic<int> answered{0};
  huge.Post("/api/ClientCommunicationApi", [&](const httplib::Request&, httplib::Response& res) {
    ++answered;
    res.set_content_provider(kAnswer, "application/octet-stream",
                             [](size_t, size_t length, httplib::DataSink& sink) {
                               static const std::string chunk(64 * 1024, 'x');
                               return sink.write(chunk.data(), std::min(length, chunk.size()));
                             });
  });
  const int port = huge.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { huge.listen_after_bind(); });
  Settings(true, "http://127.0.0.1:" + std::to_string(port));
  GUIConfigSceneManager& manager = Start();
  // A first upload loads the HTTP library; the level is taken after it.
  engine::Log::Info("warm-up");
  const bool warm = TickUntil([&] { return manager.Outbox()->Ended() >= 1; });
  resetPeak();
  const long before = peakKb();
  for (int i = 0; i < 4; ++i) engine::Log::Info("huge " + std::to_string(i));
  const bool done = TickUntil([&] { return manager.Outbox()->Ended() >= 5; });
  const long peak = peakKb();
  huge.stop();
  serving.join();
  ASSERT_TRUE(warm && done);
  EXPECT_EQ(answered.load(), 5);
  EXPECT_FALSE(manager.Outbox()->Stopped());
  EXPECT_LT(peak - before, 4 * 1024) << "kB above the level before the answers";
}

}  // namespace
