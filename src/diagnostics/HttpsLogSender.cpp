/*
 * Turns one captured message into a JSON POST on the current engine's upload queue.
 */
#include "diagnostics/HttpsLogSender.h"

#include "diagnostics/HttpsLogSenderSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/UploadQueue.h"

namespace KIVExtensions::ConfigGUI::Networking {

void HttpsLogSender::SendLogToServer(const AspNetData& aspForm) {
  Internal::HttpsLogSenderSettings settings = Internal::HttpsLogSenderSettings::Load();
  // A missing or broken settings file also ends here, because Load then returns defaults with
  // Enabled false.
  if (!settings.Enabled) return;
  engine::Engine::Current().Service<engine::UploadQueue>().Submit(
      settings.ServerAddress + API_PATH, {{"Content-Type", "application/json"}},
      aspForm.JsonBody());
}

}  // namespace KIVExtensions::ConfigGUI::Networking
