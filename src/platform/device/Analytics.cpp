/*
 * Turns a level's start or end into an event, stamps it with the time, appends it to a file as one
 * JSON line and passes it to the subscribed listeners. The two public report calls fill in the
 * fields they know, leave the others unset and go through Report, which stamps, writes and
 * notifies in that order. Nothing here takes a lock, so calls on one instance must not overlap
 * between threads.
 */
#include "platform/device/Analytics.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace engine {

// The clock is a callable so that SetClock can swap in another source of time; until then events
// carry the system's time.
Analytics::Analytics(Engine&) : clock_([] { return std::chrono::system_clock::now(); }) {}

Analytics& Analytics::Current() { return Engine::Current().Service<Analytics>(); }

void Analytics::GameStarted(const std::optional<std::string>& levelName,
                            const Properties& properties) {
  AnalyticsEvent event;
  event.event = "game_started";
  event.levelName = levelName;
  event.properties = properties;
  Report(std::move(event));
}

void Analytics::GameFinished(bool levelComplete, float score,
                             const std::optional<std::string>& levelName,
                             const Properties& properties) {
  AnalyticsEvent event;
  event.event = "game_finished";
  event.levelName = levelName;
  event.levelComplete = levelComplete;
  event.score = score;
  event.properties = properties;
  Report(std::move(event));
}

int Analytics::Subscribe(std::function<void(const AnalyticsEvent&)> listener) {
  listeners_[nextId_] = std::move(listener);
  // Ids count up and are not handed out again, so a stale id cannot remove a later listener.
  return nextId_++;
}

void Analytics::Unsubscribe(int id) { listeners_.erase(id); }

std::string Analytics::FilePath() const {
  return Paths::Join(Paths::PersistentDataPath(), FILE_NAME);
}

std::string Analytics::FormatUtc(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // The Z in the pattern below is literal text, so the fields must be in UTC, not local time.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
  // The ordered variant writes the keys in the order they are assigned here.
  nlohmann::ordered_json line;
  line["event"] = event.event;
  line["levelName"] = event.levelName ? nlohmann::ordered_json(*event.levelName) : nullptr;
  line["levelComplete"] =
      event.levelComplete ? nlohmann::ordered_json(*event.levelComplete) : nullptr;
  line["score"] = event.score ? nlohmann::ordered_json(*event.score) : nullptr;
  line["time"] = event.time;
  if (!event.properties.empty()) line["properties"] = event.properties;
  // Level names come from content; never let a bad byte stop the report.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::RepairTornLine(const std::string& path) {
  if (repaired_ == path) return;
  // Set before the work is done: if the check throws, it is not tried again while the path stays
  // the same.
  repaired_ = path;
  if (!Files::IsFile(path)) return;
  // A report is far shorter than this: a line start is within it.
  constexpr uint64_t kTail = 64 * 1024;
  const uint64_t size = Files::Size(path);
  const std::string tail = Files::ReadTail(path, kTail);
  if (tail.empty() || tail.back() == '\n') return;
  const size_t lineStart = tail.rfind('\n');
  // With 100000 bytes in the file, a tail of 65536 and its last line break at index 65000, 34464 +
  // 65001 = 99465 bytes stay and 535 go. Without a line break the whole tail goes, which empties a
  // file no longer than the tail.
  const uint64_t keep = lineStart == std::string::npos
                            ? (size > tail.size() ? size - tail.size() : 0)
                            : size - tail.size() + lineStart + 1;
  Files::Truncate(path, keep);
  Log::Warning("Analytics: the last line of '" + path + "' was torn (" +
               std::to_string(size - keep) + " bytes of an unfinished report); it is cut off");
}

void Analytics::Report(AnalyticsEvent event) {
  event.time = FormatUtc(clock_());
  if (writeToFile_) {
    try {
      // This must come before the append, or the new report would be glued to the unfinished one.
      RepairTornLine(FilePath());
      Files::AppendText(FilePath(), ToJsonLine(event) + "\n");
    } catch (const std::exception& e) {
      Log::Warning(std::string("Analytics report not written: ") + e.what());
    }
  }
  // The loop runs over a copy, so a listener may subscribe or unsubscribe during the call. One
  // added now first hears the next event, and the lookup below skips one that an earlier listener
  // has just removed.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) {
    if (listeners_.count(id)) listener(event);
  }
}

}  // namespace engine
