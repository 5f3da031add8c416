#pragma once
// Sends captured log messages to the log server, one POST each. Fire and
// forget: nothing waits for the answer, looks at it, or retries.
#include "diagnostics/AspNetData.h"

namespace KIVExtensions::ConfigGUI::Networking {

class HttpsLogSender {
 public:
  static constexpr const char* API_PATH = "/api/ClientCommunicationApi";

  // Starts the upload and returns at once, when the settings enable it. The
  // request completes on a later frame of the current engine. An upload that
  // cannot start (a bad address, no engine) is reported to the engine log as
  // an error and dropped.
  static void SendLogToServer(const AspNetData& aspForm);
};

}  // namespace KIVExtensions::ConfigGUI::Networking
