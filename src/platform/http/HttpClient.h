#pragma once
// HTTP requests driven by the frame loop. curl's multi interface is pumped once
// a frame by a frame system: no thread of ours, nothing blocks the frame, and
// completions run on the main thread. Certificate checks of HTTPS stay on.
// Every handle is freed when its request completes or when the engine shuts
// down (requests still in flight then are dropped without their completion).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;

// Limits of one request in milliseconds; 0 leaves the transport's own (no
// total limit). The log's uploads give both.
struct HttpTimeouts {
  long connectMs = 0;
  long totalMs = 0;
};

// How much of an answer's body a request keeps. The rest is not read: the
// transfer ends there, reported as answered with `truncated` set, so a
// server's huge (or endless) answer costs no memory and no time.
inline constexpr size_t HTTP_DEFAULT_MAX_BODY_BYTES = 1u << 20;

// Whether `url` is an absolute http or https address with a host, and nothing
// in it a transport would refuse (spaces, control characters): what a setting
// that names a server is checked against before any request is made.
bool IsHttpUrl(const std::string& url);

class HttpClient {
 public:
  struct Response {
    long status = 0;         // HTTP status; 0 when no answer came
    std::string body;        // the answer, read into memory
    std::string error;       // transport failure text; empty when an answer came
    bool truncated = false;  // the body was longer than the request keeps
  };
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using Completion = std::function<void(const Response&)>;
  using Timeouts = HttpTimeouts;

  explicit HttpClient(Engine& engine);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client of the current engine.
  static HttpClient& Current();

  // Starts a POST of `body` and returns at once; `done` runs on a later frame.
  // Throws std::invalid_argument when `url` is not an absolute http or https
  // address, std::runtime_error when the transfer cannot be started.
  // At most `maxBodyBytes` of the answer are kept (0: none, for a caller that
  // only needs to know that an answer came).
  void Post(const std::string& url, const Headers& headers, std::string body, Completion done = {},
            Timeouts timeouts = {}, size_t maxBodyBytes = HTTP_DEFAULT_MAX_BODY_BYTES);

  // Requests started and not yet completed by this client.
  size_t InFlight() const { return transfers_.size(); }
  // Transfers alive in the whole process, across engines (leak checks).
  static size_t LiveTransfers();

  // Moves every transfer on and runs the completions of those that ended.
  // The engine calls it once a frame.
  void Poll();
  // Drops every request in flight without running its completion.
  void AbortAll();

 private:
  struct Transfer;
  Engine& engine_;
  [[maybe_unused]] void* multi_ = nullptr;  // CURLM* (the browser's client keeps none)
  int systemId_ = 0;
  bool polling_ = false;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by CURL*
};

}  // namespace engine
