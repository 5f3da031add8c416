#pragma once
// The publisher's analytics service: the game reports when a level starts and
// when it ends. On the desktop every report is one JSON line appended to
// "analytics.jsonl" in the persistent data folder:
//   {"event":"game_finished","levelName":"3","levelComplete":true,"score":0,"time":"…Z"}
// with "properties" added only when extra properties were given. A report that
// cannot be written is logged as a warning: analytics never stops the game.
// A line torn by a kill in the middle of a report is cut off before the first
// report of a run, so that the next one starts a line of its own.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/device/AnalyticsEvent.h"

namespace engine {

class Engine;

class Analytics {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  using Properties = std::map<std::string, std::string>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit Analytics(Engine& engine);
  // The service of the current engine.
  static Analytics& Current();

  void GameStarted(const std::optional<std::string>& levelName = std::nullopt,
                   const Properties& properties = {});
  void GameFinished(bool levelComplete, float score, const std::optional<std::string>& levelName,
                    const Properties& properties = {});

  // Every report, after it was written; for tools that watch a run.
  int Subscribe(std::function<void(const AnalyticsEvent&)> listener);
  void Unsubscribe(int id);

  // Off: reports reach the listeners only.
  void SetWriteToFile(bool write) { writeToFile_ = write; }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  std::string FilePath() const;

  // The JSON line of a report (without the line break).
  static std::string ToJsonLine(const AnalyticsEvent& event);
  static std::string FormatUtc(std::chrono::system_clock::time_point time);

 private:
  void Report(AnalyticsEvent event);
  // Cuts a torn last line off the file, once per file and run.
  void RepairTornLine(const std::string& path);

  bool writeToFile_ = true;
  std::string repaired_;  // the file whose end was checked
  Clock clock_;
  std::map<int, std::function<void(const AnalyticsEvent&)>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
