#pragma once
// Sends captured log messages to the log server, one POST each, through the
// engine's bounded UploadQueue (time-outs, a cap on uploads in flight, a
// bounded wait). Fire and forget: nothing waits for the answer, looks at it,
// or retries.
#include "diagnostics/AspNetData.h"

namespace KIVExtensions::ConfigGUI::Networking {

class HttpsLogSender {
 public:
  static constexpr const char* API_PATH = "/api/ClientCommunicationApi";

  // Starts or queues the upload and returns at once, when the settings enable
  // it (settings with an address that is not absolute http(s) turn uploads
  // off, said once). The request completes on a later frame of the current
  // engine.
  static void SendLogToServer(const AspNetData& aspForm);
};

}  // namespace KIVExtensions::ConfigGUI::Networking
