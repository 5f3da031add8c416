/*
 * Bounds the uploads in flight and the queue behind them, over a transport passed in as a
 * function. Submit starts a message while there is room and otherwise queues it; when an upload
 * ends, OnEnded frees its place and starts the next one waiting. Counters and queue live in a
 * shared State that completions reach through a weak pointer, so one arriving after the
 * UploadQueue is gone does nothing. State has no lock, so submitting and completing belong on one
 * thread.
 */
#include "platform/http/UploadQueue.h"

#include <cctype>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"

namespace engine {

struct UploadQueue::State : std::enable_shared_from_this<State> {
  struct Upload {
    std::string url;
    Headers headers;
    std::string body;
  };
  Send send;
  Limits limits;
  std::deque<Upload> waiting;
  size_t inFlight = 0;
  uint64_t started = 0, ended = 0, dropped = 0, refused = 0;
  uint64_t droppedUnreported = 0;
  bool refusalReported = false;

  void Start(Upload upload) {
    // Counted before the send, so a transport that calls `done` at once still finds an upload to
    // end and inFlight cannot drop below zero.
    ++inFlight;
    ++started;
    std::weak_ptr<State> self = weak_from_this();
    try {
      send(upload.url, upload.headers, std::move(upload.body), limits,
           [self](long, const std::string&) {
             if (auto state = self.lock()) state->OnEnded();
           });
    } catch (const std::exception& e) {
      // Takes both counts back, so Started covers only the uploads the transport accepted.
      --inFlight;
      --started;
      ++refused;
      // Said once: the next messages would only repeat it.
      if (!refusalReported) {
        // Set before logging: the warning may itself be submitted and fail to start, and the flag
        // then ends the chain.
        refusalReported = true;
        Log::Warning(std::string("Upload could not start: ") + e.what());
      }
    }
  }

  void OnEnded() {
    --inFlight;
    ++ended;
    if (!waiting.empty()) {
      // Taken off the queue before Start, whose warning may re-enter Submit and change the queue.
      Upload next = std::move(waiting.front());
      waiting.pop_front();
      Start(std::move(next));
    }
    if (waiting.empty()) ReportDrops();
  }

  void ReportDrops() {
    if (!droppedUnreported) return;
    // Copied and cleared first, so a re-entrant call does not report the same drops again.
    const uint64_t count = droppedUnreported;
    droppedUnreported = 0;
    // Last: the line itself may be uploaded, and so re-enter Submit.
    Log::Warning("Upload: " + std::to_string(count) +
                 " messages were dropped unsent while the server was slow (at most " +
                 std::to_string(limits.maxInFlight) + " in flight and " +
                 std::to_string(limits.maxWaiting) + " waiting)");
  }
};

UploadQueue::UploadQueue(Send send, Limits limits) : state_(std::make_shared<State>()) {
  state_->send = std::move(send);
  state_->limits = limits;
}

UploadQueue::UploadQueue(Engine& engine)
    : UploadQueue(
          [&engine](const std::string& url, const Headers& headers, std::string body,
                    const Limits& limits, Done done) {
            // The lambda keeps a reference to the engine, which must therefore outlive the sends;
            // the client is looked up at each send, not when the queue is made.
            HttpClient::Timeouts timeouts{limits.connectTimeoutMs, limits.totalTimeoutMs};
            engine.Service<HttpClient>().Post(
                url, headers, std::move(body),
                [done = std::move(done)](const HttpClient::Response& r) {
                  if (done) done(r.status, r.error);
                },
                timeouts);
          },
          Limits{}) {}

UploadQueue::~UploadQueue() { state_->ReportDrops(); }

void UploadQueue::Submit(std::string url, Headers headers, std::string body) {
  State& s = *state_;
  State::Upload upload{std::move(url), std::move(headers), std::move(body)};
  if (s.inFlight < s.limits.maxInFlight) {
    s.Start(std::move(upload));
    return;
  }
  // Without this case a limit of 0 would pass the test below (0 >= 0) and pop from an empty queue.
  if (s.limits.maxWaiting == 0) {
    ++s.dropped;
    ++s.droppedUnreported;
    return;
  }
  // With the default limits, a burst of 40 messages starts 4, queues 32, and the last 4 each push
  // out the oldest one waiting.
  if (s.waiting.size() >= s.limits.maxWaiting) {
    s.waiting.pop_front();  // the oldest goes: the newest say most about now
    ++s.dropped;
    ++s.droppedUnreported;
  }
  s.waiting.push_back(std::move(upload));
}

size_t UploadQueue::InFlight() const { return state_->inFlight; }
size_t UploadQueue::Waiting() const { return state_->waiting.size(); }
uint64_t UploadQueue::Started() const { return state_->started; }
uint64_t UploadQueue::Ended() const { return state_->ended; }
uint64_t UploadQueue::Dropped() const { return state_->dropped; }
uint64_t UploadQueue::Refused() const { return state_->refused; }
const UploadQueue::Limits& UploadQueue::GetLimits() const { return state_->limits; }
void UploadQueue::SetLimits(const Limits& limits) { state_->limits = limits; }

bool UploadQueue::IsHttpUrl(const std::string& url) {
  std::string scheme;
  size_t at = 0;
  while (at < url.size() && std::isalpha(static_cast<unsigned char>(url[at])))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[at++])));
  // `at` may equal the length here, as for a bare "http"; compare allows that and finds no match,
  // so it is refused.
  if ((scheme != "http" && scheme != "https") || url.compare(at, 3, "://") != 0) return false;
  at += 3;
  size_t hostEnd = url.find_first_of("/?#", at);
  std::string authority =
      url.substr(at, hostEnd == std::string::npos ? std::string::npos : hostEnd - at);
  if (authority.empty() || authority.front() == ':' || authority.front() == '@') return false;
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative and being refused
  // as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace engine
