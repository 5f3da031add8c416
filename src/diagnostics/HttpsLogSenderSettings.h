#pragma once
// Where the log upload goes, and whether it happens at all. Read from the
// resources folder ("HttpsLogSenderSettings.json") every time it is needed, so
// an edit takes effect with the next message.
#include <string>

namespace KIVExtensions::ConfigGUI::Networking::Internal {

struct HttpsLogSenderSettings {
  static constexpr const char* SETTING_RESOURCES_PATH = "HttpsLogSenderSettings";

  bool Enabled = false;
  std::string ServerAddress;  // scheme and host, no trailing "/"
  std::string GameGUID;

  // A missing or malformed file gives these defaults (uploads off) and one
  // warning in the engine log, repeated only when the problem changes.
  static HttpsLogSenderSettings Load();
  // Reads the JSON text of the asset. Missing keys keep their defaults; a key
  // of the wrong type, or text that is not a JSON object, throws
  // std::runtime_error naming `where` and the key.
  static HttpsLogSenderSettings Parse(const std::string& text, const std::string& where);
};

}  // namespace KIVExtensions::ConfigGUI::Networking::Internal
