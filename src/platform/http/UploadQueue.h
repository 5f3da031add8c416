#pragma once
// Fire-and-forget uploads with bounds, whatever carries them: at most
// MAX_IN_FLIGHT requests at a time, each with a connect and a total time-out;
// the rest wait in a queue of MAX_WAITING, and when it is full the oldest
// waiting message is dropped and counted. The count of a run of drops is
// logged once, when the queue has room again (or at the end), never once per
// message. Nothing is retried: an answer, a failure or a time-out all end an
// upload the same way. So a server that never answers costs a few sockets and
// a little memory, not the game's speed or its file descriptors.
//
// The transport is a function: the engine's HttpClient by default (curl on
// the desktop); a backend with another client passes its own.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class UploadQueue {
 public:
  static constexpr size_t MAX_IN_FLIGHT = 4;
  static constexpr size_t MAX_WAITING = 32;
  // A loopback or LAN log server connects in milliseconds and answers in
  // well under a second; these leave room for a phone's network.
  static constexpr long CONNECT_TIMEOUT_MS = 5000;
  static constexpr long TOTAL_TIMEOUT_MS = 10000;

  struct Limits {
    size_t maxInFlight = MAX_IN_FLIGHT;
    size_t maxWaiting = MAX_WAITING;
    long connectTimeoutMs = CONNECT_TIMEOUT_MS;
    long totalTimeoutMs = TOTAL_TIMEOUT_MS;
  };
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // Ends an upload: the HTTP status (0 without an answer) and the transport's
  // error text (empty with an answer).
  using Done = std::function<void(long status, const std::string& error)>;
  // Starts one POST and returns at once; `done` runs later (on the frame
  // loop), or never when the transport shuts down first. Throws when the
  // request cannot start.
  using Send = std::function<void(const std::string& url, const Headers& headers, std::string body,
                                  const Limits& limits, Done done)>;

  UploadQueue(Send send, Limits limits);
  // Over the engine's HttpClient, with the default limits.
  explicit UploadQueue(Engine& engine);
  ~UploadQueue();
  UploadQueue(const UploadQueue&) = delete;
  UploadQueue& operator=(const UploadQueue&) = delete;

  // Starts the upload now, or queues it behind those in flight.
  void Submit(std::string url, Headers headers, std::string body);

  size_t InFlight() const;
  size_t Waiting() const;
  // Over the queue's life: messages started, ended (by any outcome), dropped
  // unsent, and those that could not start.
  uint64_t Started() const;
  uint64_t Ended() const;
  uint64_t Dropped() const;
  uint64_t Refused() const;
  const Limits& GetLimits() const;
  // For the uploads started from now on.
  void SetLimits(const Limits& limits);

  // Whether `url` is an absolute http or https address with a host.
  static bool IsHttpUrl(const std::string& url);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
