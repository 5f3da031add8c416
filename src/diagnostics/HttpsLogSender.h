#pragma once
// Sends one captured log message to the log server: one POST of its JSON body
// to ServerAddress + API_PATH, with connect and total time-outs. The answer's
// body is not needed and not kept (the transfer stops reading it). Nothing is
// retried: an answer, a failure or a time-out all end the upload. Which
// messages go, in which order and how many at a time is LogOutbox's part.
#include <functional>
#include <string>

#include "diagnostics/AspNetData.h"
#include "platform/http/HttpClient.h"

namespace KIVExtensions::ConfigGUI::Networking {

class HttpsLogSender {
 public:
  static constexpr const char* API_PATH = "/api/ClientCommunicationApi";
  // The outcome of one upload: the HTTP status, 0 when no answer came.
  using Done = std::function<void(long status)>;

  // Starts the POST of `aspForm` to `serverAddress` on the current engine's
  // HTTP client and returns at once; `done` runs on a later frame (or never,
  // when the engine shuts down first). Throws when the request cannot start.
  static void SendLogToServer(const std::string& serverAddress, const AspNetData& aspForm,
                              engine::HttpTimeouts timeouts, Done done);
};

}  // namespace KIVExtensions::ConfigGUI::Networking
