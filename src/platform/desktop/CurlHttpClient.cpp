// HttpClient on the desktop, on curl's multi interface (the browser's is
// web/WebHttpClient.cpp; CMakeLists.txt picks one per build).
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"

namespace engine {

namespace {

// Counts Transfer objects from construction to destruction, over all clients, so a finished
// request still counts while its completion runs. It is atomic, so another thread can read it
// through LiveTransfers.
std::atomic<size_t> liveTransfers{0};

// curl, and the TLS libraries it brings along, are loaded when the first
// client is made: most runs send nothing (log uploads are off unless a
// server is set), and loading them at start-up held about 4 MB for nothing.
struct Curl {
  // Each pointer takes its type from curl's own declaration. decltype evaluates nothing, so naming
  // the functions here creates no link-time dependency on the library. A function added here also
  // needs its find line in Library, or its pointer stays null.
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_setopt) multi_setopt = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_strerror) multi_strerror = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_strerror) url_strerror = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_free) free = nullptr;
};

// The loaded library, initialised; throws (every time) if it cannot be had.
const Curl& Library() {
  // `loaded` stays null until every step has worked, so it doubles as the success flag, and
  // `failure` holds the reason otherwise. The lambda returns normally on failure too, which marks
  // the flag as done: a failed load is not tried again, and later calls throw the same text.
  static const Curl* loaded = nullptr;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      // dlerror may return null, and a std::string must not be built from a null pointer, hence
      // the fallback text.
      failure = "HTTP: the curl library (libcurl.so.4) could not be loaded: " +
                std::string(why ? why : "unknown reason");
      return;
    }
    static Curl curl;
    bool complete = true;
    // dlsym returns an object pointer, so its bytes are copied into the function pointer instead
    // of being cast; the assertion keeps the two sizes equal. The search goes on after a miss, so
    // `failure` ends up naming the last function that was not found.
    auto find = [&](auto& function, const char* name) {
      void* symbol = dlsym(handle, name);
      static_assert(sizeof function == sizeof symbol);
      std::memcpy(&function, &symbol, sizeof symbol);
      if (!symbol) {
        complete = false;
        failure = std::string("HTTP: the curl library has no ") + name;
      }
    };
    find(curl.global_init, "curl_global_init");
    find(curl.easy_init, "curl_easy_init");
    find(curl.easy_setopt, "curl_easy_setopt");
    find(curl.easy_getinfo, "curl_easy_getinfo");
    find(curl.easy_strerror, "curl_easy_strerror");
    find(curl.easy_cleanup, "curl_easy_cleanup");
    find(curl.multi_init, "curl_multi_init");
    find(curl.multi_setopt, "curl_multi_setopt");
    find(curl.multi_add_handle, "curl_multi_add_handle");
    find(curl.multi_remove_handle, "curl_multi_remove_handle");
    find(curl.multi_perform, "curl_multi_perform");
    find(curl.multi_info_read, "curl_multi_info_read");
    find(curl.multi_strerror, "curl_multi_strerror");
    find(curl.multi_cleanup, "curl_multi_cleanup");
    find(curl.slist_append, "curl_slist_append");
    find(curl.slist_free_all, "curl_slist_free_all");
    find(curl.url, "curl_url");
    find(curl.url_set, "curl_url_set");
    find(curl.url_get, "curl_url_get");
    find(curl.url_strerror, "curl_url_strerror");
    find(curl.url_cleanup, "curl_url_cleanup");
    find(curl.free, "curl_free");
    // Nothing may be called through an incomplete table. Global initialisation comes before every
    // other curl call, and `loaded` is set after it, so callers never receive a library that is
    // not initialised.
    if (!complete) return;
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      failure = "HTTP: curl could not be initialised";
      return;
    }
    loaded = &curl;
  });
  // Thrown outside call_once on purpose: an exception leaving the lambda would keep the flag
  // unset, and the next call would run the whole load again.
  if (!loaded) throw std::runtime_error(failure);
  return *loaded;
}

// What a transfer keeps of its answer, and whether it stopped reading.
struct BodySink {
  std::string* body = nullptr;
  size_t maxBytes = 0;
  bool cut = false;
};

// curl's write callback: any return value other than the number of bytes offered ends the
// transfer. With maxBytes 10 and 8 bytes stored, room is 2: a chunk of 2 is kept whole and reading
// goes on, while a chunk of 5 has 2 bytes kept, sets `cut` and returns 0. The inner min keeps the
// unsigned subtraction from wrapping.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  const size_t room = sink->maxBytes - std::min(sink->maxBytes, sink->body->size());
  sink->body->append(data, std::min(bytes, room));
  if (bytes <= room) return bytes;
  // More than is kept: stop reading here (curl ends the transfer with a
  // write error, which Poll reports as the answer it is).
  sink->cut = true;
  return 0;
}

// Accepts only absolute http(s) addresses; says what is wrong otherwise.
void CheckAddress(const Curl& curl, const std::string& url) {
  // Parsing with flags 0 makes curl refuse an address without a scheme instead of guessing one.
  // Other schemes that curl can parse, such as ftp, are turned away by the comparison at the end.
  CURLU* parsed = curl.url();
  if (!parsed) throw std::runtime_error("HTTP: out of memory while parsing an address");
  CURLUcode rc = curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  std::string scheme;
  if (rc == CURLUE_OK) {
    char* part = nullptr;
    if (curl.url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
    // The string from url_get belongs to the caller and has to go back through curl's own free,
    // which accepts null.
    curl.free(part);
  }
  // Released before either throw below; `rc` and `scheme` are copies that do not depend on the
  // handle.
  curl.url_cleanup(parsed);
  if (rc != CURLUE_OK)
    throw std::invalid_argument("HTTP: '" + url + "' is not a valid address (" +
                                curl.url_strerror(rc) + ")");
  if (scheme != "http" && scheme != "https")
    throw std::invalid_argument("HTTP: '" + url + "' is not an http or https address");
}

}  // namespace

// Everything one request needs, kept at a fixed address: curl holds raw pointers to the body, the
// header list, the sink and the error buffer. It is therefore not copyable, and only the
// unique_ptr owning it changes hands.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // curl reads the request body from here: it must outlive the transfer
  Response response;
  BodySink sink;
  char errorText[CURL_ERROR_SIZE] = {};
  Completion done;

  Transfer() { ++liveTransfers; }
  ~Transfer() {
    // The easy handle goes first because it still refers to the header list. The body and error
    // buffer are members, so they outlive both calls. Either pointer may be null when Post threw
    // halfway.
    if (easy) Library().easy_cleanup(easy);
    if (headers) Library().slist_free_all(headers);
    --liveTransfers;
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
};

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
  const Curl& curl = Library();
  multi_ = curl.multi_init();
  if (!multi_) throw std::runtime_error("HTTP: curl multi handle could not be made");
  // Connections are reused from the multi handle's cache; idle ones kept for
  // that stay few.
  curl.multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAXCONNECTS, 8L);
  // Requests advance only when Poll runs, so they depend on the engine running its frame systems.
  systemId_ = engine_.AddFrameSystem(FrameStage::AfterRoutines, [this] { Poll(); });
}

HttpClient::~HttpClient() {
  // The order matters: first no frame can call Poll on this object any more, then the easy handles
  // leave the multi handle, and only then is the multi handle destroyed.
  engine_.RemoveFrameSystem(systemId_);
  AbortAll();
  Library().multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Current() { return Engine::Current().Service<HttpClient>(); }

size_t HttpClient::LiveTransfers() { return liveTransfers.load(); }

// Throws when the address is refused or the request cannot be set up or added; the unique_ptr then
// frees what was built and `done` is not called. Once it returns, the result arrives through Poll,
// as a status or an error text.
void HttpClient::Post(const std::string& url, const Headers& headers, std::string body,
                      Completion done, Timeouts timeouts, size_t maxBodyBytes) {
  const Curl& curl = Library();
  CheckAddress(curl, url);
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl.easy_init();
  if (!transfer->easy) throw std::runtime_error("HTTP: curl easy handle could not be made");
  transfer->body = std::move(body);
  transfer->done = std::move(done);
  transfer->sink.body = &transfer->response.body;
  transfer->sink.maxBytes = maxBodyBytes;
  for (const auto& [name, value] : headers) {
    std::string line = name + ": " + value;
    // A failed append returns null and leaves the old list as it was. Keeping the result apart in
    // `grown` leaves that list in the Transfer, whose destructor frees it.
    curl_slist* grown = curl.slist_append(transfer->headers, line.c_str());
    if (!grown) throw std::runtime_error("HTTP: out of memory while adding headers");
    transfer->headers = grown;
  }

  CURL* easy = transfer->easy;
  // curl copies the URL but not the POST data or the header list, so those two point into the
  // Transfer. The body must already have been moved there, since moving a short string changes its
  // address. The explicit size allows zero bytes within the body. easy_setopt is variadic and
  // converts nothing, hence 1L and the cast to curl_off_t.
  bool ok = curl.easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data()) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body.size())) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->sink) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs) == CURLE_OK &&
            curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs) == CURLE_OK;
  if (!ok) throw std::runtime_error("HTTP: the request to '" + url + "' could not be set up");

  CURLMcode rc = curl.multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (rc != CURLM_OK)
    throw std::runtime_error("HTTP: the request to '" + url + "' could not be started (" +
                             curl.multi_strerror(rc) + ")");
  // Keyed by the easy handle, which is how Poll finds the Transfer again when curl reports it
  // finished.
  transfers_.emplace(easy, std::move(transfer));
}

void HttpClient::Poll() {
  // `polling_` turns away a nested call while curl is working and the map is being changed.
  if (polling_ || transfers_.empty()) return;
  polling_ = true;
  const Curl& curl = Library();
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl.multi_perform(multi, &running);

  // Take every finished transfer out first: a completion may start new requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  int queued = 0;
  while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    auto it = transfers_.find(easy);
    curl.multi_remove_handle(multi, easy);
    if (it == transfers_.end()) continue;
    Transfer& t = *it->second;
    // An HTTP error status such as 404 is still CURLE_OK here, so it arrives in `status` with
    // `error` untouched. A write error counts as an answer only when AppendBody caused it by
    // reaching the limit; the kept part is then marked truncated.
    if (message->data.result == CURLE_OK ||
        (message->data.result == CURLE_WRITE_ERROR && t.sink.cut)) {
      curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.response.status);
      t.response.truncated = t.sink.cut;
    } else {
      t.response.error = t.errorText[0] ? t.errorText : curl.easy_strerror(message->data.result);
    }
    finished.push_back(std::move(it->second));
    transfers_.erase(it);
  }
  // Cleared before the completions run, so one that leads back into Poll is not turned away.
  polling_ = false;

  for (auto& t : finished) {
    // Only the local list is used from here on, so a completion may call Post or AbortAll without
    // disturbing the loop; AbortAll does not stop the remaining completions in it. Guard logs an
    // exception so that the others still run. Each Transfer is freed right after its own
    // completion.
    if (t->done) Log::Guard([&] { t->done(t->response); });
    t.reset();
  }
}

void HttpClient::AbortAll() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  // Handles leave the multi handle before clear() destroys them. The completions of aborted
  // requests are not called.
  for (auto& [easy, transfer] : transfers_) Library().multi_remove_handle(multi, easy);
  transfers_.clear();
}

}  // namespace engine
