// HttpClient in the browser: the same interface and behaviour as the desktop's
// curl client, on the page's fetch (emscripten's fetch API, chosen at build
// time). The browser runs the requests; their ends are noted by its callbacks
// and the completions run on the frame loop's Poll, on the main thread, as on
// the desktop. A log server must answer CORS (Access-Control-Allow-Origin, and
// the preflight of a JSON POST) for the page to be allowed to post to it.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"

namespace engine {

namespace {

size_t liveTransfers = 0;

// Accepts only absolute http(s) addresses with a host; says what is wrong otherwise.
void CheckAddress(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f)
      throw std::invalid_argument("HTTP: '" + url +
                                  "' is not a valid address (a blank or control character)");
  std::string rest;
  if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
  } else if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
  } else {
    throw std::invalid_argument("HTTP: '" + url + "' is not an http or https address");
  }
  if (rest.empty() || rest[0] == '/' || rest[0] == ':' || rest[0] == '?' || rest[0] == '#')
    throw std::invalid_argument("HTTP: '" + url + "' is not a valid address (no host)");
}

// What the browser's callbacks note about a transfer's end.
struct EndNote {
  HttpClient::Response response;
  size_t maxBodyBytes = 0;
  bool ended = false;
};

}  // namespace

struct HttpClient::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::string body;  // the browser reads the request body from here
  std::vector<std::string> headerText;
  std::vector<const char*> headerList;  // name, value, ..., null
  EndNote note;
  Completion done;

  Transfer() { ++liveTransfers; }
  ~Transfer() {
    if (fetch) emscripten_fetch_close(fetch);
    --liveTransfers;
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
};

namespace {

void Ended(emscripten_fetch_t* fetch, bool answered) {
  auto* t = static_cast<EndNote*>(fetch->userData);
  if (!t) return;
  // Any HTTP status is an answer, as with curl; no status is a transport failure
  // (no network, a refused CORS check, a time-out).
  if (fetch->status > 0) {
    t->response.status = fetch->status;
    // The browser holds the whole answer until the fetch is closed; only
    // what the caller keeps is copied.
    if (fetch->data && fetch->numBytes > 0) {
      const size_t bytes = static_cast<size_t>(fetch->numBytes);
      t->response.body.assign(fetch->data, std::min(bytes, t->maxBodyBytes));
      t->response.truncated = bytes > t->maxBodyBytes;
    }
  } else {
    t->response.error = answered ? "the answer had no status"
                                 : "no answer (network down, time-out, or the server refused the "
                                   "page's origin: CORS)";
  }
  t->ended = true;
}

void OnSuccess(emscripten_fetch_t* fetch) { Ended(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Ended(fetch, false); }

}  // namespace

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddFrameSystem(FrameStage::AfterRoutines, [this] { Poll(); });
}

HttpClient::~HttpClient() {
  engine_.RemoveFrameSystem(systemId_);
  AbortAll();
}

HttpClient& HttpClient::Current() { return Engine::Current().Service<HttpClient>(); }

size_t HttpClient::LiveTransfers() { return liveTransfers; }

void HttpClient::Post(const std::string& url, const Headers& headers, std::string body,
                      Completion done, Timeouts timeouts, size_t maxBodyBytes) {
  CheckAddress(url);
  auto transfer = std::make_unique<Transfer>();
  transfer->note.maxBodyBytes = maxBodyBytes;
  transfer->body = std::move(body);
  transfer->done = std::move(done);
  for (const auto& header : headers) {
    transfer->headerText.push_back(header.first);
    transfer->headerText.push_back(header.second);
  }
  for (const std::string& text : transfer->headerText) transfer->headerList.push_back(text.c_str());
  transfer->headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", "POST");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestData = transfer->body.data();
  attr.requestDataSize = transfer->body.size();
  attr.requestHeaders = transfer->headerList.data();
  attr.userData = &transfer->note;
  attr.onsuccess = &OnSuccess;
  attr.onerror = &OnError;
  // fetch has one limit for the whole request: the total, else the connect one.
  const long limitMs = timeouts.totalMs > 0 ? timeouts.totalMs : timeouts.connectMs;
  if (limitMs > 0) attr.timeoutMSecs = static_cast<unsigned long>(limitMs);
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) throw std::runtime_error("HTTP: the request to '" + url + "' could not be started");
  transfer->fetch = fetch;
  transfers_.emplace(fetch, std::move(transfer));
}

void HttpClient::Poll() {
  if (polling_ || transfers_.empty()) return;
  polling_ = true;
  // Take every ended transfer out first: a completion may start new requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second->note.ended) {
      finished.push_back(std::move(it->second));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  polling_ = false;
  for (auto& t : finished) {
    if (t->done) Log::Guard([&] { t->done(t->note.response); });
    t.reset();
  }
}

void HttpClient::AbortAll() {
  // Closing a fetch in flight aborts it; its callbacks no longer find the transfer.
  for (auto& entry : transfers_) entry.second->fetch->userData = nullptr;
  transfers_.clear();
}

}  // namespace engine
