#include "diagnostics/HttpsLogSender.h"

#include <exception>

#include "diagnostics/HttpsLogSenderSettings.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"

namespace KIVExtensions::ConfigGUI::Networking {

void HttpsLogSender::SendLogToServer(const AspNetData& aspForm) {
  Internal::HttpsLogSenderSettings settings = Internal::HttpsLogSenderSettings::Load();
  if (!settings.Enabled) return;
  try {
    engine::HttpClient::Current().Post(settings.ServerAddress + API_PATH,
                                       {{"Content-Type", "application/json"}}, aspForm.JsonBody());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("A log message could not be uploaded: ") + e.what());
  }
}

}  // namespace KIVExtensions::ConfigGUI::Networking
