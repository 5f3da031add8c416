// The upload queue's bounds over a transport that ends uploads only when told:
// the cap in flight, the oldest waiting dropped first, one report per run of
// drops, a refused start said once; and which addresses are http(s).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/http/UploadQueue.h"

using engine::UploadQueue;

namespace {

struct FakeTransport {
  std::vector<std::string> bodies;  // in the order they started
  std::vector<UploadQueue::Done> pending;
  bool refuse = false;
  UploadQueue::Send Send() {
    return [this](const std::string&, const UploadQueue::Headers&, std::string body,
                  const UploadQueue::Limits&, UploadQueue::Done done) {
      if (refuse) throw std::runtime_error("no network");
      bodies.push_back(std::move(body));
      pending.push_back(std::move(done));
    };
  }
  void EndOne() {
    UploadQueue::Done done = std::move(pending.front());
    pending.erase(pending.begin());
    done(0, "timed out");
  }
};

}  // namespace

TEST(UploadQueueTest, TheCapHoldsTheOldestWaitingGoFirstAndDropsAreReportedOnce) {
  std::vector<std::string> warnings;
  engine::Log::SetMirrorToStderr(false);
  int id = engine::Log::Subscribe([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
  });
  FakeTransport transport;
  UploadQueue::Limits limits;
  limits.maxInFlight = 2;
  limits.maxWaiting = 3;
  {
    UploadQueue queue(transport.Send(), limits);
    for (int i = 0; i < 8; ++i) queue.Submit("http://log", {}, std::to_string(i));
    EXPECT_EQ(queue.InFlight(), 2u);
    EXPECT_EQ(queue.Waiting(), 3u);
    EXPECT_EQ(queue.Dropped(), 3u);
    EXPECT_TRUE(warnings.empty()) << "no line per dropped message";
    while (!transport.pending.empty()) transport.EndOne();
    // 2, 3 and 4 were the oldest waiting: dropped; nothing is retried.
    EXPECT_EQ(transport.bodies, (std::vector<std::string>{"0", "1", "5", "6", "7"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("3 messages were dropped"), std::string::npos) << warnings[0];
    EXPECT_EQ(queue.Started(), 5u);
    EXPECT_EQ(queue.Ended(), 5u);

    transport.refuse = true;
    queue.Submit("http://log", {}, "a");
    queue.Submit("http://log", {}, "b");
    EXPECT_EQ(queue.Refused(), 2u);
    EXPECT_EQ(queue.InFlight(), 0u);
    EXPECT_EQ(warnings.size(), 2u) << "a refused start is said once";
  }
  engine::Log::Unsubscribe(id);
  engine::Log::SetMirrorToStderr(true);
}

TEST(UploadQueueTest, OnlyAbsoluteHttpAddressesWithAHostAreUploadAddresses) {
  for (const char* good : {"http://127.0.0.1:8080", "https://logs.example/api", "HTTP://h"})
    EXPECT_TRUE(UploadQueue::IsHttpUrl(good)) << good;
  for (const char* bad : {"", "logs.example", "ftp://h", "http:/h", "http://", "http:///x",
                          "http://h st", "https://:80", "/api/log"})
    EXPECT_FALSE(UploadQueue::IsHttpUrl(bad)) << bad;
}
