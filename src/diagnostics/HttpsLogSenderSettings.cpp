#include "diagnostics/HttpsLogSenderSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace KIVExtensions::ConfigGUI::Networking::Internal {

namespace {
// The problem last reported, so that a broken file warns once, not per message.
std::string& LastProblem() {
  static std::string problem;
  return problem;
}

// An address as a warning shows it: a long one is cut, with its length, so
// that a runaway settings file does not fill the log (and the upload) with it.
std::string Shown(const std::string& address) {
  constexpr size_t kShown = 200;
  if (address.size() <= kShown) return "'" + address + "'";
  return "'" + address.substr(0, kShown) + "...' (" + std::to_string(address.size()) +
         " characters)";
}
}  // namespace

HttpsLogSenderSettings HttpsLogSenderSettings::Load() {
  std::string path;
  try {
    path = engine::Paths::Join(engine::Paths::ResourcesPath(),
                               std::string(SETTING_RESOURCES_PATH) + ".json");
    if (!engine::Files::IsFile(path))
      throw std::runtime_error("the log upload settings '" + path + "' are missing");
    HttpsLogSenderSettings settings = Parse(engine::Files::ReadAllText(path), path);
    // Forgetting the old problem after a good read lets the same fault be reported again if it
    // comes back.
    LastProblem().clear();
    return settings;
  } catch (const std::exception& e) {
    std::string problem = e.what();
    if (problem != LastProblem()) {
      // Stored before the warning goes out, so if handling that warning calls Load again, the
      // nested call finds the same text and stays silent.
      LastProblem() = problem;
      engine::Log::Warning("Log upload is off: " + problem);
    }
    // Fresh defaults rather than half-read values: a file with Enabled true but a number for
    // GameGUID still leaves uploads off.
    return HttpsLogSenderSettings();
  }
}

HttpsLogSenderSettings HttpsLogSenderSettings::Parse(const std::string& text,
                                                     const std::string& where) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(where + ": not valid JSON (" + e.what() + ")");
  }
  if (!root.is_object()) throw std::runtime_error(where + ": expected a JSON object");
  HttpsLogSenderSettings settings;
  if (auto it = root.find("Enabled"); it != root.end()) {
    if (!it->is_boolean()) throw std::runtime_error(where + ": \"Enabled\" must be true or false");
    settings.Enabled = it->get<bool>();
  }
  if (auto it = root.find("ServerAddress"); it != root.end()) {
    if (!it->is_string()) throw std::runtime_error(where + ": \"ServerAddress\" must be a string");
    settings.ServerAddress = it->get<std::string>();
  }
  if (auto it = root.find("GameGUID"); it != root.end()) {
    if (!it->is_string()) throw std::runtime_error(where + ": \"GameGUID\" must be a string");
    settings.GameGUID = it->get<std::string>();
  }
  // Said once, as a setting, rather than as a failed upload per message.
  if (settings.Enabled && !engine::IsHttpUrl(settings.ServerAddress))
    throw std::runtime_error(where + ": \"ServerAddress\" " + Shown(settings.ServerAddress) +
                             " is not an absolute http or https address");
  return settings;
}

}  // namespace KIVExtensions::ConfigGUI::Networking::Internal
