/*
 * Serializes the form before the request starts and passes only the answer's HTTP status on to the
 * caller's callback.
 */
#include "diagnostics/HttpsLogSender.h"

#include "platform/core/Engine.h"

namespace KIVExtensions::ConfigGUI::Networking {

void HttpsLogSender::SendLogToServer(const std::string& serverAddress, const AspNetData& aspForm,
                                     engine::HttpTimeouts timeouts, Done done) {
  engine::HttpClient::Current().Post(
      serverAddress + API_PATH, {{"Content-Type", "application/json"}}, aspForm.JsonBody(),
      [done = std::move(done)](const engine::HttpClient::Response& r) {
        // `done` may be empty, and calling an empty std::function would throw
        // std::bad_function_call.
        if (done) done(r.status);
      },
      timeouts, 0);
}

}  // namespace KIVExtensions::ConfigGUI::Networking
