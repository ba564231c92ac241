// HTTPS for tests: a certificate authority made at test time, and a server on 127.0.0.1 that answers every
// request with one reply, each connection on its own thread (plain HTTP too, to see it refused).
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace airtime {

// An authority (P-256 key, valid for a day) and a server certificate it signed for 127.0.0.1 and localhost.
struct TestAuthority {
  std::filesystem::path caFile;    // the authority's certificate, PEM
  std::filesystem::path certFile;  // the server's certificate, PEM
  std::filesystem::path keyFile;   // the server's key, PEM

  // Writes the three files into folder; `name` tells authorities apart.
  static TestAuthority make(const std::filesystem::path& folder, const std::string& name);
};

class HttpsTestServer {
 public:
  struct Reply {
    Reply(int status_ = 200, std::string body_ = {}, double delaySeconds_ = 0.0, bool sendLength_ = true,
          std::string location_ = {})
        : status(status_), body(std::move(body_)), delaySeconds(delaySeconds_), sendLength(sendLength_),
          location(std::move(location_)) {}
    int status;
    std::string body;
    double delaySeconds;  // before the reply is sent
    bool sendLength;      // a Content-Length header; without, the body ends with the connection
    std::string location; // a Location header (for redirects)
  };

  HttpsTestServer(const TestAuthority& authority, Reply reply);
  // The same over plain HTTP, with no certificate at all.
  explicit HttpsTestServer(Reply reply);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:PORT" ("http://" for a plain one)
  std::string baseUrl() const;
  // The request lines received so far ("GET /getIp HTTP/1.1").
  std::vector<std::string> requestLines() const;

 private:
  void listen();
  void acceptLoop();
  void serve(int socket);

  Reply reply_;
  void* context_ = nullptr;  // SSL_CTX; null for plain HTTP
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<std::string> requestLines_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens (it was bound and closed again).
int refusingPort();

}  // namespace airtime
