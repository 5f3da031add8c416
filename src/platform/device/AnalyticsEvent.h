#pragma once
// One report to the analytics service. Absent values are written as null.
#include <map>
#include <optional>
#include <string>

namespace engine {

struct AnalyticsEvent {
  std::string event;  // "game_started" or "game_finished"
  std::optional<std::string> levelName;
  std::optional<bool> levelComplete;
  std::optional<float> score;
  std::map<std::string, std::string> properties;  // extra event properties
  std::string time;                               // UTC, ISO-8601 ("2024-05-01T12:34:56Z")
};

}  // namespace engine
