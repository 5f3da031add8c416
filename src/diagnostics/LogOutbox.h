#pragma once
// The upload of the stored log. The stored log (GUICONFIG_LOG) is the outbox:
// its messages go to the log server in capture order, one request each, one
// at a time (MAX_IN_FLIGHT), the next when it ends: requests side by side
// could reach a server's handlers out of order. A message is sent
// once: its request is made once whatever its outcome (an answer, an error
// status, a failure, a time-out), and never again, in this run or a later
// one. A message not sent yet waits in the stored log, not in memory; where
// the upload stands is the cursor file (OutboxCursor), written before each
// request is made. When the server does not answer MAX_FAILURES_IN_ROW
// requests in a row (time-outs, refused connections), sending stops for the
// run, and the next start goes on from the first message not sent. Messages
// captured while uploads are off are not sent, then or later.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "diagnostics/AspNetData.h"
#include "diagnostics/LogSave.h"
#include "platform/http/HttpClient.h"

namespace KIVExtensions::ConfigGUI::Networking {

class LogOutbox {
 public:
  static constexpr size_t MAX_IN_FLIGHT = 1;
  static constexpr int MAX_FAILURES_IN_ROW = 8;
  // A loopback or LAN log server connects in milliseconds and answers in
  // well under a second; these leave room for a phone's network.
  static constexpr long CONNECT_TIMEOUT_MS = 5000;
  static constexpr long TOTAL_TIMEOUT_MS = 10000;

  struct Limits {
    size_t maxInFlight = MAX_IN_FLIGHT;
    int maxFailuresInRow = MAX_FAILURES_IN_ROW;
    long connectTimeoutMs = CONNECT_TIMEOUT_MS;
    long totalTimeoutMs = TOTAL_TIMEOUT_MS;
  };
  using Done = std::function<void(long status)>;
  // Starts one upload and returns at once; `done` runs later with the HTTP
  // status (0 without an answer). Throws when the request cannot start.
  using Send = std::function<void(const std::string& serverAddress, const AspNetData& form,
                                  engine::HttpTimeouts timeouts, Done done)>;

  // The outbox of `save`, whose cursor lives in `folder` (the data folder).
  LogOutbox(LogSave& save, std::string folder, Send send = {});
  ~LogOutbox();
  LogOutbox(const LogOutbox&) = delete;
  LogOutbox& operator=(const LogOutbox&) = delete;

  // Reads the cursor after `save` was restored: the messages after it wait.
  // Without a cursor every stored message counts as sent (an older game sent
  // them when it captured them); a cursor that cannot be read is set aside
  // with a warning and counts the same.
  void Restore();
  // Starts the uploads that the settings and the limits allow now.
  void Pump();

  std::string CursorPath() const;
  size_t InFlight() const;
  bool Stopped() const;
  // Over the run: requests made, and those that ended (by any outcome).
  uint64_t Started() const;
  uint64_t Ended() const;
  const Limits& GetLimits() const;
  void SetLimits(const Limits& limits);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace KIVExtensions::ConfigGUI::Networking
