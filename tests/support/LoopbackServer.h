#pragma once
// A real HTTP server on 127.0.0.1 at a free port, serving from a thread of the
// test: it records every request and answers with a chosen status.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
};

class LoopbackServer {
 public:
  // `delayMs`: how long the server takes before it answers (a slow server).
  explicit LoopbackServer(int status = 200, std::string answer = "ok", int delayMs = 0) {
    auto handler = [this, status, answer, delayMs](const httplib::Request& req,
                                                   httplib::Response& res) {
      if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
      }
      res.status = status;
      res.set_content(answer, "text/plain");
    };
    // One request per connection: a client that keeps its connection open
    // must not hold the server's shutdown.
    server_.set_keep_alive_max_count(1);
    server_.Post(R"(/.*)", handler);
    server_.Get(R"(/.*)", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<RecordedRequest> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace testsupport
