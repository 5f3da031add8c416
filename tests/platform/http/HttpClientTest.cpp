// HTTP POST through the frame loop against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/SilentServer.h"

using engine::HttpClient;

namespace {

// Each test gets its own engine, and the client is a service of that engine. Requests make
// progress through Tick, so a test has to run frames before it can expect an answer.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() : engine_(std::make_unique<engine::Engine>()) {}
  // Goes through engine_ on every call, so it must not be used once engine_ has been reset.
  HttpClient& Client() { return engine_->Service<HttpClient>(); }
  // Frames until `done`, for at most a few seconds of real time.
  bool TickUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      // The condition is tested before the deadline, so one that already holds runs no frame. The
      // limit turns a request that never ends into a failed test instead of a hang.
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The frame length is engine time and fixed. The deadline above counts real time, which is
      // what the network needs.
      engine_->Tick(1.0 / 60);
      std::this_thread::yield();
    }
    return true;
  }
  // Held by pointer so that a test can destroy the engine while requests are still open.
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(HttpClientTest, PostCompletesOnALaterFrameOnTheMainThread) {
  testsupport::LoopbackServer server(201, "noted");
  std::vector<HttpClient::Response> answers;
  std::vector<std::thread::id> threads;
  // Copies the response, because the checks run long after the callback has returned. It also
  // notes the thread that delivered it.
  auto record = [&](const HttpClient::Response& r) {
    answers.push_back(r);
    threads.push_back(std::this_thread::get_id());
  };
  Client().Post(server.Address() + "/first",
                {{"Content-Type", "application/json"}, {"X-Game", "tapfort"}}, R"({"a":1})",
                [&](const HttpClient::Response& r) {
                  // Recorded before the nested Post, so answers[0] belongs to /first. The second
                  // request reports to record directly and starts no third one.
                  record(r);
                  // A completion may start the next request.
                  Client().Post(server.Address() + "/second", {}, "second body", record);
                });
  // The request counts as in flight as soon as Post returns, before any frame has run.
  EXPECT_EQ(Client().InFlight(), 1u);
  EXPECT_TRUE(answers.empty());  // nothing happens inside Post

  ASSERT_TRUE(TickUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(Client().InFlight(), 0u);
  EXPECT_EQ(answers[0].status, 201);
  EXPECT_EQ(answers[0].body, "noted");
  EXPECT_EQ(answers[0].error, "");
  // Both completions must arrive on the thread that calls Tick, so callbacks can touch game state
  // without locks.
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_EQ(threads[1], std::this_thread::get_id());

  auto requests = server.Requests();
  // The order is fixed, since /second is posted from the completion of /first.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/first");
  EXPECT_EQ(requests[0].contentType, "application/json");
  EXPECT_EQ(requests[0].body, R"({"a":1})");
  EXPECT_EQ(requests[1].path, "/second");
  EXPECT_EQ(requests[1].body, "second body");
}

TEST_F(HttpClientTest, AddressesThatAreNotHttpAreRefusedAtOnce) {
  for (const char* url : {"", "not an address", "127.0.0.1:8080/api", "ftp://127.0.0.1/file",
                          "file:///etc/passwd", "http://"}) {
    SCOPED_TRACE(url);
    bool completed = false;
    // The refusal is an exception from Post itself. The frame run afterwards checks that the
    // callback was not queued as well.
    EXPECT_THROW(
        Client().Post(url, {}, "x", [&](const HttpClient::Response&) { completed = true; }),
        std::invalid_argument);
    engine_->Tick(1.0 / 60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Client().InFlight(), 0u);
  }
  EXPECT_EQ(HttpClient::LiveTransfers(), 0u);
}

TEST_F(HttpClientTest, UnreachableServerCompletesWithATransportError) {
  std::optional<HttpClient::Response> answer;
  Client().Post(testsupport::ClosedAddress() + "/api", {}, "x",
                [&](const HttpClient::Response& r) { answer = r; });
  ASSERT_TRUE(TickUntil([&] { return answer.has_value(); }));
  // Status 0 with a non-empty error marks a failed transfer. An answer from a server has its HTTP
  // status and an empty error, as in the 201 case above.
  EXPECT_EQ(answer->status, 0);
  EXPECT_FALSE(answer->error.empty());
  EXPECT_EQ(Client().InFlight(), 0u);
}

TEST_F(HttpClientTest, ShutdownDropsRequestsStillInFlight) {
  testsupport::SilentServer server;
  bool completed = false;
  for (int i = 0; i < 3; ++i)
    Client().Post(server.Address() + "/hang", {}, "x",
                  [&](const HttpClient::Response&) { completed = true; });
  // Sixty frames of 1/60 make one second of engine time, after which the three requests must still
  // be open as real transfers.
  for (int i = 0; i < 60; ++i) engine_->Tick(1.0 / 60);
  EXPECT_EQ(Client().InFlight(), 3u);
  EXPECT_EQ(HttpClient::LiveTransfers(), 3u);
  // Destroying the engine must end the transfers without calling their callbacks. The count is
  // static, so it can still be read when no client is left.
  engine_.reset();
  EXPECT_FALSE(completed);
  EXPECT_EQ(HttpClient::LiveTransfers(), 0u);
}

}  // namespace
