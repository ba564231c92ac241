// Web requests on libcurl: one worker thread drives every transfer at once (curl's multi interface) and
// finishes each request's operation when its transfer ends, so routines on the main thread resume the frame
// after. Requests still under way when the client goes end with a network error.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http.h"

namespace airtime {

class CurlHttpClient final : public Http {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<const HttpRequest> get(HttpGet request) override;
  // Waits, in real time, until every request sent so far has ended (each ends within its own time-out), so a
  // run on a virtual clock sees replies in the frame after the one that sent them, whatever the machine.
  void waitForRequests();

 private:
  struct Transfer;
  void run();

  void* multi_ = nullptr;  // CURLM
  std::mutex mutex_;
  std::deque<std::pair<HttpGet, std::shared_ptr<HttpRequest>>> queued_;
  bool stopping_ = false;
  std::thread worker_;
  std::vector<std::weak_ptr<const HttpRequest>> sent_;  // the main thread's requests, until they have ended
};

}  // namespace airtime
