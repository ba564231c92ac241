/*
 * Runs HTTP GET requests on a worker thread that alone drives the curl handles once it has
 * started. get() queues a request under the mutex and wakes the worker, which turns it into a
 * Transfer, runs it alongside the others and completes its operation with a Result. Shutdown sets
 * stopping_ under the same mutex, so a request is either refused by get() or seen by the worker,
 * which completes whatever is left before it exits.
 */
#include "engine/net/curl_http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <map>
#include <string>

namespace airtime {
namespace {

constexpr long kMaxRedirects = 5;

void initCurlOnce() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

// Adds the extra authorities to the connection's trust store, keeping the system's.
CURLcode addExtraAuthorities(CURL*, void* sslContext, void* caFile) {
  // The context keeps ownership of the store, so it is not freed here. A failure ends the transfer
  // with the code that result() looks for to name the file.
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (X509_STORE_load_file(store, static_cast<const char*>(caFile)) != 1) return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

}  // namespace

// One request's state for the worker. Curl keeps raw pointers to this object, its error buffer and
// its authorities path, so it must stay at one address until the easy handle is cleaned up.
struct CurlHttpClient::Transfer {
  HttpGet request;
  std::shared_ptr<HttpRequest> operation;
  CURL* easy = nullptr;
  std::string body;
  bool tooLong = false;
  char errorText[CURL_ERROR_SIZE] = {};

  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    if (t->body.size() + bytes > t->request.maxBodyBytes) {
      t->tooLong = true;
      // A count other than the one received makes curl fail with a general write error; tooLong
      // lets result() give the real reason.
      return 0;  // ends the transfer
    }
    t->body.append(data, bytes);
    return bytes;
  }

  void setUp() {
    easy = curl_easy_init();
    long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    // Curl takes 0 as no time-out at all: 0.0004 seconds would truncate to 0 and could leave
    // waitForRequests() waiting without end.
    if (timeoutMs < 1) timeoutMs = 1;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A first request may use plain http, but a redirect may lead only to https.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for time-outs, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops early when the server announces too long a body; write() catches replies whose length
    // is not known beforehand.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (!request.extraCaFile.empty()) {
      curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &addExtraAuthorities);
      curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, request.extraCaFile.c_str());
    }
  }

  HttpRequest::Result result(CURLcode code) {
    HttpRequest::Result r;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (tooLong || code == CURLE_FILESIZE_EXCEEDED) {
      r.networkError = true;
      r.error = "the reply is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
      r.networkError = true;
      r.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
      if (code == CURLE_SSL_CACERT_BADFILE && !request.extraCaFile.empty())
        r.error += " (extra authorities: " + request.extraCaFile + ")";
    } else if (r.status >= 400) {
      r.httpError = true;
      r.error = "HTTP " + std::to_string(r.status);
    }
    // An HTTP error such as 404 keeps its body, while a network error drops whatever part had
    // arrived.
    if (!r.networkError) r.body = std::move(body);
    return r;
  }
};

CurlHttpClient::CurlHttpClient() {
  initCurlOnce();
  // Made before the thread starts, because run() reads multi_ straight away.
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  // The worker takes its easy handles out of the multi handle before it ends, so the cleanup must
  // wait for the join.
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<const HttpRequest> CurlHttpClient::get(HttpGet request) {
  auto operation = std::make_shared<HttpRequest>();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      operation->complete({0, false, true, {}, "the web client has shut down"});
      return operation;
    }
    queued_.emplace_back(std::move(request), operation);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  // Forgets requests that nobody holds any more, so the list does not grow for the life of the
  // client.
  std::erase_if(sent_, [](const std::weak_ptr<const HttpRequest>& sent) { return sent.expired(); });
  sent_.push_back(operation);
  return operation;
}

// A request its caller has dropped is still held by the queue or its Transfer until it ends, so
// lock() fails only for finished ones. sent_ has no lock, so this and get() belong on the same
// thread.
void CurlHttpClient::waitForRequests() {
  for (const std::weak_ptr<const HttpRequest>& sent : sent_)
    if (std::shared_ptr<const HttpRequest> request = sent.lock())
      while (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sent_.clear();
}

void CurlHttpClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      while (!queued_.empty()) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(queued_.front().first);
        t->operation = std::move(queued_.front().second);
        queued_.pop_front();
        t->setUp();
        curl_multi_add_handle(multi, t->easy);
        running.emplace(t->easy, std::move(t));
      }
    }
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = running.find(message->easy_handle);
      if (it == running.end()) continue;
      Transfer& t = *it->second;
      // Read before the handle is removed, since removing it invalidates the message.
      HttpRequest::Result result = t.result(message->data.result);
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.operation->complete(std::move(result));
      running.erase(it);
    }
    // Sleeps for up to a second, but returns early on network activity or a wakeup. A wakeup sent
    // just before the call still counts, so a request queued since the check above is not delayed.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [easy, t] : running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    t->operation->complete({0, false, true, {}, "cancelled: the web client shut down"});
  }
  // stopping_ is already set, so nothing can join the queue after this last pass.
  std::lock_guard lock(mutex_);
  for (auto& [request, operation] : queued_)
    operation->complete({0, false, true, {}, "cancelled: the web client shut down"});
  queued_.clear();
}

}  // namespace airtime
