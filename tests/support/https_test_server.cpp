/*
 * Serves one fixed reply over HTTP or HTTPS on the loopback address, and makes the short-lived
 * certificates that HTTPS needs. A test has TestAuthority::make write the PEM files, and the
 * server's constructor loads them. listen then opens a port and starts the accepting thread, which
 * starts a thread running serve for each connection. The threads share stopping_, which ends their
 * loops, and requestLines_, guarded by mutex_.
 */
#include "support/https_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace airtime {
namespace {

// Owning the OpenSSL objects through these deleters frees them even when check throws midway.
struct KeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test authority: ") + what);
}

// The context names issuer and subject because values such as "hash" and "keyid:always" are worked
// out from those certificates. X509_add_ext stores a copy, so ext is still ours to free.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// With no issuer the certificate signs itself and becomes an authority; otherwise it is a server
// certificate signed with issuerKey. Pass issuer and issuerKey together or leave both null.
Cert makeCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, long serial) {
  Cert cert(X509_new());
  // Versions count from zero, so 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  // The subject must be filled in by now, since a self-signed certificate copies its own as the
  // issuer.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  // An authority needs this identifier before it issues anything: the server certificate's
  // "keyid:always" is read from it.
  addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Clients connect to the bare address, which is matched against IP entries and not DNS ones.
    addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  // Signing comes last because the signature covers all the fields above; it returns the
  // signature's length, or 0 on failure.
  check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
  return cert;
}

void writePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr, "cannot write a PEM file");
  // Writes the certificate if there is one, otherwise the key, unencrypted.
  bool ok = cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  check(ok, "PEM");
}

void ignoreBrokenPipes() {
  // A client that hangs up on a long reply must not end the test process.
  static const bool done = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)done;
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// The folder must already exist. The authority's private key is never written out, so nothing more
// can be signed by it once this returns.
TestAuthority TestAuthority::make(const std::filesystem::path& folder, const std::string& name) {
  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  check(caKey && serverKey, "key generation");
  Cert ca = makeCert(caKey.get(), name + " test authority", nullptr, nullptr, 1);
  Cert server = makeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2);
  TestAuthority a{folder / (name + "-ca.pem"), folder / (name + "-server.pem"), folder / (name + "-server.key")};
  writePem(a.caFile, ca.get(), nullptr);
  writePem(a.certFile, server.get(), nullptr);
  writePem(a.keyFile, nullptr, serverKey.get());
  return a;
}

HttpsTestServer::HttpsTestServer(const TestAuthority& authority, Reply reply) : reply_(std::move(reply)) {
  ignoreBrokenPipes();
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  check(ctx != nullptr, "server context");
  context_ = ctx;
  check(SSL_CTX_use_certificate_file(ctx, authority.certFile.c_str(), SSL_FILETYPE_PEM) == 1, "server certificate");
  check(SSL_CTX_use_PrivateKey_file(ctx, authority.keyFile.c_str(), SSL_FILETYPE_PEM) == 1, "server key");
  // Last, because it starts the thread that uses reply_ and context_.
  listen();
}

HttpsTestServer::HttpsTestServer(Reply reply) : reply_(std::move(reply)) {
  ignoreBrokenPipes();
  listen();
}

void HttpsTestServer::listen() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which is read back below.
  address.sin_port = 0;
  check(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
  check(::listen(listener_, 16) == 0, "listen");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

// The acceptor is joined first, as it alone adds to connections_; the listener and the TLS context
// go only when no thread can still use them.
HttpsTestServer::~HttpsTestServer() {
  stopping_ = true;
  stopped_.notify_all();
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  ::close(listener_);
  if (context_) SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string HttpsTestServer::baseUrl() const {
  return (context_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<std::string> HttpsTestServer::requestLines() const {
  // Returns a copy made under the lock, since connection threads may be appending.
  std::lock_guard lock(mutex_);
  return requestLines_;
}

void HttpsTestServer::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Waiting at most 20 ms at a time lets the loop notice stopping_ without a client having to
    // connect.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    connections_.emplace_back([this, socket] { serve(socket); });
  }
}

void HttpsTestServer::serve(int socket) {
  SSL* ssl = nullptr;
  if (context_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, socket);
  }
  auto receive = [&](char* buffer, int size) { return ssl ? SSL_read(ssl, buffer, size) : static_cast<int>(::recv(socket, buffer, size, 0)); };
  auto transmit = [&](const char* data, int size) {
    return ssl ? SSL_write(ssl, data, size) : static_cast<int>(::send(socket, data, size, MSG_NOSIGNAL));
  };
  if (!ssl || SSL_accept(ssl) == 1) {
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the headers; a request body is not waited for. The size
    // is tested before each read, so the text can pass 16384 by less than one buffer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      int n = receive(buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    {
      std::unique_lock lock(mutex_);
      // Recorded before the delay, so a test can see a request whose reply is still pending. The
      // wait releases the mutex, so slow replies do not hold up other connections.
      requestLines_.push_back(request.substr(0, request.find("\r\n")));
      stopped_.wait_for(lock, std::chrono::duration<double>(reply_.delaySeconds), [this] { return stopping_.load(); });
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply_.status) + " " + reason(reply_.status) +
                       "\r\nContent-Type: application/json\r\nConnection: close\r\n";
    // Without a length, the client knows the body has ended only by the connection closing.
    if (reply_.sendLength) head += "Content-Length: " + std::to_string(reply_.body.size()) + "\r\n";
    if (!reply_.location.empty()) head += "Location: " + reply_.location + "\r\n";
    std::string whole = head + "\r\n" + reply_.body;
    // A send may take only part of the data, so sent advances by what went out: 40000 bytes need
    // at least three rounds, of 16384, 16384 and 7232.
    for (std::size_t sent = 0; sent < whole.size() && !stopping_;) {
      int n = transmit(whole.data() + sent, static_cast<int>(std::min<std::size_t>(whole.size() - sent, 16384)));
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    if (ssl) SSL_shutdown(ssl);
  }
  if (ssl) SSL_free(ssl);
  ::close(socket);
}

// Binds to a port the system picks, then closes the socket without listening, so connections there
// are refused unless something else takes the port meanwhile.
int refusingPort() {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

}  // namespace airtime
