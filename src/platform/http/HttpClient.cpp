/*
 * Sends POST requests through a curl multi handle that is driven from the frame loop. Post checks
 * the address, builds a Transfer holding everything curl points into, and files it in transfers_
 * under its easy handle. Poll, registered as a frame system after the routines, moves the
 * transfers on, takes the ended ones out of the map and then runs their completions. AbortAll and
 * the destructor drop what is left without completions.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Raised and lowered by Transfer's constructor and destructor, so it counts the transfers of every
// client, including finished ones whose completion has not returned yet.
std::atomic<size_t> liveTransfers{0};

// If the initialisation throws, call_once leaves the flag unset, so the next client constructed
// tries again.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error("HTTP: curl could not be initialised");
  });
}

// Called once per chunk of the answer, so it appends. curl takes any return value other than the
// chunk's byte count as a write error and ends the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Accepts only absolute http(s) addresses; says what is wrong otherwise.
void CheckAddress(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) throw std::runtime_error("HTTP: out of memory while parsing an address");
  CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  std::string scheme;
  if (rc == CURLUE_OK) {
    char* part = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
    curl_free(part);
  }
  curl_url_cleanup(parsed);
  if (rc != CURLUE_OK)
    throw std::invalid_argument("HTTP: '" + url + "' is not a valid address (" +
                                curl_url_strerror(rc) + ")");
  if (scheme != "http" && scheme != "https")
    throw std::invalid_argument("HTTP: '" + url + "' is not an http or https address");
}

}  // namespace

// Owns one request. curl keeps raw pointers to the header list, both bodies and the error buffer,
// so the object must stay at one address until its easy handle is cleaned up; the destructor
// therefore frees that handle first.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // curl reads the request body from here: it must outlive the transfer
  Response response;
  char errorText[CURL_ERROR_SIZE] = {};
  Completion done;

  Transfer() { ++liveTransfers; }
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    --liveTransfers;
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
};

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("HTTP: curl multi handle could not be made");
  // Connections are reused from the multi handle's cache; idle ones kept for
  // that stay few.
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAXCONNECTS, 8L);
  systemId_ = engine_.AddFrameSystem(FrameStage::AfterRoutines, [this] { Poll(); });
}

HttpClient::~HttpClient() {
  // The frame system captures this, so it goes first; the transfers must then leave the multi
  // handle before it is cleaned up.
  engine_.RemoveFrameSystem(systemId_);
  AbortAll();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Current() { return Engine::Current().Service<HttpClient>(); }

size_t HttpClient::LiveTransfers() { return liveTransfers.load(); }

void HttpClient::Post(const std::string& url, const Headers& headers, std::string body,
                      Completion done, Timeouts timeouts) {
  CheckAddress(url);
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (!transfer->easy) throw std::runtime_error("HTTP: curl easy handle could not be made");
  transfer->body = std::move(body);
  transfer->done = std::move(done);
  for (const auto& [name, value] : headers) {
    std::string line = name + ": " + value;
    // curl copies the line. On failure it returns null and leaves the old list intact, still owned
    // by the transfer, which frees it during the throw.
    curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
    if (!grown) throw std::runtime_error("HTTP: out of memory while adding headers");
    transfer->headers = grown;
  }

  CURL* easy = transfer->easy;
  // The chain stops at the first option refused. The body's size is given explicitly, so zero
  // bytes inside it are sent too.
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body.size())) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->response.body) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs) == CURLE_OK;
  if (!ok) throw std::runtime_error("HTTP: the request to '" + url + "' could not be set up");

  // Adding only registers the request; its traffic is driven by later Poll calls.
  CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (rc != CURLM_OK)
    throw std::runtime_error("HTTP: the request to '" + url + "' could not be started (" +
                             curl_multi_strerror(rc) + ")");
  transfers_.emplace(easy, std::move(transfer));
}

void HttpClient::Poll() {
  if (polling_ || transfers_.empty()) return;
  polling_ = true;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);

  // Take every finished transfer out first: a completion may start new requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    auto it = transfers_.find(easy);
    curl_multi_remove_handle(multi, easy);
    if (it == transfers_.end()) continue;
    Transfer& t = *it->second;
    if (message->data.result == CURLE_OK) {
      // An HTTP error such as 404 still counts as CURLE_OK here: it arrives as a status with an
      // empty error text.
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    } else {
      t.response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(message->data.result);
    }
    finished.push_back(std::move(it->second));
    transfers_.erase(it);
  }
  // Cleared before the completions run, so the guard covers only the work on curl and the map.
  // Finished transfers have left the map by now, so a completion that calls AbortAll does not
  // destroy its own response.
  polling_ = false;

  for (auto& t : finished) {
    if (t->done) Log::Guard([&] { t->done(t->response); });
    t.reset();
  }
}

void HttpClient::AbortAll() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  // Each handle is detached while still alive; clearing the map then destroys the transfers and
  // their easy handles.
  for (auto& [easy, transfer] : transfers_) curl_multi_remove_handle(multi, easy);
  transfers_.clear();
}

}  // namespace engine
