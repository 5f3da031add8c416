// Where the upload stands in the stored log, across the log's bound (the
// oldest entries dropped from memory one by one, and from the file in
// batches) and across restarts: the first message never sent is found again,
// none is sent twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/LogOutbox.h"
#include "diagnostics/LogSave.h"
#include "diagnostics/OutboxCursor.h"
#include "platform/core/Log.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"

namespace {

using KIVExtensions::ConfigGUI::Log;
using KIVExtensions::ConfigGUI::LogSave;
using KIVExtensions::ConfigGUI::Networking::AspNetData;
using KIVExtensions::ConfigGUI::Networking::LogOutbox;

// A stored log and its outbox on a transport that only records: the test
// ends uploads itself.
struct Outbox {
  explicit Outbox(const std::string& folder) : save(folder) {
    save.Restore();
    outbox = std::make_unique<LogOutbox>(save, folder,
                                         [this](const std::string&, const AspNetData& form,
                                                engine::HttpTimeouts, LogOutbox::Done done) {
                                           sent.push_back(form.Message);
                                           pending.push_back(std::move(done));
                                         });
    outbox->Restore();
  }
  void Add(int n) {
    save.Add(Log(engine::LogType::Log, KIVExtensions::ConfigGUI::JsonDateTime(n),
                 "entry " + std::to_string(n), ""));
    outbox->Pump();
  }
  // Ends the uploads in flight with an answer, until `count` were sent.
  void AnswerUntil(size_t count) {
    while (sent.size() < count && !pending.empty()) {
      auto done = std::move(pending.front());
      pending.erase(pending.begin());
      done(200);
    }
  }
  LogSave save;
  std::unique_ptr<LogOutbox> outbox;
  std::vector<std::string> sent;
  std::vector<LogOutbox::Done> pending;
};

class LogOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Thousands of captures, each flushed to disk: in memory where there is one.
    if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0) {
      setenv("TMPDIR", "/dev/shm", 1);
      tmpdirSet_ = true;
    }
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetResourcesPath(content.Path());
    content.Write("HttpsLogSenderSettings.json",
                  R"({"Enabled":true,"ServerAddress":"http://127.0.0.1:9","GameGUID":"g"})");
  }
  void TearDown() override {
    if (tmpdirSet_) unsetenv("TMPDIR");
    engine::Paths::SetResourcesPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  bool tmpdirSet_ = false;
  testsupport::ScratchDir content;
};

TEST_F(LogOutboxTest, TheFirstMessageNeverSentIsFoundAgainAcrossTheBoundAndRestarts) {
  struct Case {
    const char* name;
    int captured;     // entries in the first run
    size_t answered;  // uploads answered in it (MAX_IN_FLIGHT more stay in flight)
  };
  const Case cases[] = {
      // Nothing dropped: the cursor names the entry after those in flight.
      {"a short log", 30, 10},
      // The file was cut to its newest 5,000 after the cursor was written:
      // its place moved, the entry it names did not.
      {"the file cut after the cursor", 5600, 4996},
      // The bound dropped the entry the cursor names, unsent: every entry
      // kept is newer, so all of them go.
      {"the cursor's entry dropped", 5600, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir folder;
    std::vector<std::string> firstRun;
    {
      Outbox first(folder.Path());
      for (int i = 0; i < c.captured; ++i) {
        first.Add(i);
        first.AnswerUntil(c.answered + LogOutbox::MAX_IN_FLIGHT);
      }
      EXPECT_EQ(first.outbox->InFlight(), LogOutbox::MAX_IN_FLIGHT);
      firstRun = first.sent;
      const size_t kept = first.save.Logs().size();
      const size_t droppedFromMemory = c.captured - kept;
      EXPECT_EQ(first.save.DroppedUnsent(),
                droppedFromMemory > firstRun.size() ? droppedFromMemory - firstRun.size() : 0);
    }
    for (size_t i = 0; i < firstRun.size(); ++i)
      ASSERT_EQ(firstRun[i], "entry " + std::to_string(i)) << "in the order of capture";
    Outbox next(folder.Path());
    next.outbox->Pump();
    ASSERT_FALSE(next.sent.empty());
    const size_t oldestKept =
        c.captured > int(LogSave::MAX_LOGS) ? c.captured - LogSave::MAX_LOGS : 0;
    EXPECT_EQ(next.sent.front(), "entry " + std::to_string(std::max(firstRun.size(), oldestKept)));
    for (const std::string& text : next.sent)
      for (const std::string& before : firstRun) ASSERT_NE(text, before) << "sent twice";
  }
}

TEST_F(LogOutboxTest, WithoutACursorTheStoredLogCountsAsSentAndADamagedOneIsSetAside) {
  testsupport::ScratchDir folder;
  {
    LogSave old(folder.Path());
    old.Restore();
    for (int i = 0; i < 5; ++i)
      old.Add(Log(engine::LogType::Log, KIVExtensions::ConfigGUI::JsonDateTime(i), "old", ""));
  }
  for (const char* cursor : {"", "{\"At\":", "[1,2]"}) {
    SCOPED_TRACE(cursor);
    if (*cursor) folder.Write("GUICONFIG_LOG_SENT", cursor);
    std::vector<std::string> warnings;
    const int id =
        engine::Log::Subscribe([&](const engine::LogMessage& m) { warnings.push_back(m.text); });
    Outbox outbox(folder.Path());
    engine::Log::Unsubscribe(id);
    outbox.outbox->Pump();
    EXPECT_TRUE(outbox.sent.empty()) << "an older game sent them as it captured them";
    if (*cursor) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find("GUICONFIG_LOG_SENT"), std::string::npos) << warnings[0];
      EXPECT_TRUE(folder.Has("GUICONFIG_LOG_SENT.corrupt"));
      std::filesystem::remove(folder.File("GUICONFIG_LOG_SENT.corrupt"));
    }
    std::filesystem::remove(folder.File("GUICONFIG_LOG_SENT"));
  }
}

}  // namespace
