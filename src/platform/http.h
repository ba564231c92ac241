// Web requests, run off the main thread. A routine sends one and waits for it:
//
//   auto request = world().http().get({"https://example.org/getIp", 2.0});
//   co_await waitFor(request);
//   if (request->networkError() || request->httpError()) log::warning(request->error());
//   else use(request->text());
//
// Only http: and https: addresses are fetched. Redirects are followed (at most 5), only to https:. Over https
// the server's certificate and host name are always verified against the system's authorities and any extra
// authority the request names.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/routine.h"

namespace airtime {

struct HttpGet {
  std::string url;
  // The whole request, connecting and redirects included; longer ends it with a network error.
  double timeoutSeconds = 10.0;
  // A longer body ends the request with a network error.
  std::size_t maxBodyBytes = 1 << 20;
  // A PEM file of authorities trusted besides the system's, or empty.
  std::string extraCaFile;
};

// A GET under way; the results are there once isDone().
class HttpRequest final : public AsyncOperation {
 public:
  struct Result {
    long status = 0;  // the HTTP status of the last response, 0 when none came
    bool httpError = false;     // a response came with a status of 400 or more
    bool networkError = false;  // no usable response: refused, timed out, bad certificate, body too long, ...
    std::string body;
    std::string error;  // what went wrong, for the log; empty on success
  };

  // The worker's side: stores the result, then finishes the operation.
  void complete(Result result) {
    result_ = std::move(result);
    finish();
  }

  long status() const { return result_.status; }
  bool httpError() const { return result_.httpError; }
  bool networkError() const { return result_.networkError; }
  const std::string& text() const { return result_.body; }
  const std::string& error() const { return result_.error; }

 private:
  Result result_;
};

class Http {
 public:
  virtual ~Http() = default;
  virtual std::shared_ptr<const HttpRequest> get(HttpGet request) = 0;
};

}  // namespace airtime
