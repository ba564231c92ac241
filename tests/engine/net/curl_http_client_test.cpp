// Web requests against a local HTTPS server with its own certificate authority: replies, HTTP errors and every
// kind of network error, certificates always checked, bodies capped, redirects only to https:.
#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/curl_http_client.h"
#include "support/files.h"
#include "support/https_test_server.h"

namespace airtime {
namespace {

using testing::HasSubstr;

// Real time: the transfer runs on the client's thread.
void waitUntilDone(const HttpRequest& request) {
  // Up to 1500 polls of 10 ms make about 15 s, well beyond the 5 s timeout trustingGet sets, so a
  // request that merely times out still finishes here and can be checked.
  for (int i = 0; i < 1500 && !request.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(request.isDone()) << "no answer within 15 s";
}

class CurlHttpClientTest : public testing::Test {
 protected:
  CurlHttpClientTest()
      : trusted_(TestAuthority::make(dir_.path(), "trusted")), other_(TestAuthority::make(dir_.path(), "other")) {}

  // Blocks until the request is done, so a test can read status, text and error straight
  // afterwards without racing the client's thread.
  std::shared_ptr<const HttpRequest> fetch(HttpGet get) {
    auto request = client_.get(std::move(get));
    waitUntilDone(*request);
    return request;
  }
  HttpGet trustingGet(const std::string& url) { return {url, 5.0, 1024, trusted_.caFile.string()}; }

  // The order of these members matters: both authorities write their files into dir_, so it has to
  // be built before them. Destruction runs the other way, so the client goes first, while the
  // certificate files still exist.
  TempDir dir_;
  TestAuthority trusted_;
  TestAuthority other_;
  CurlHttpClient client_;
};

struct ServerCase {
  const char* name;
  HttpsTestServer::Reply reply;
  bool otherAuthority;  // the server's certificate is from an authority the request does not trust
  // 0 when the transfer stopped before any reply, as with the refused certificate. A body over the
  // cap still leaves the 200 that came ahead of it.
  long status;
  // Set when a complete reply carries an error status such as 404, while networkError means the
  // transfer itself failed. No row expects both.
  bool httpError;
  bool networkError;
  std::string body;
  const char* error;
};

TEST_F(CurlHttpClientTest, RepliesAndErrorsOfAServer) {
  // The 1024-byte cap comes from trustingGet. 2000 bytes fail whether or not their length is
  // announced, and without an announcement the excess shows only as bytes arrive. Exactly 1024
  // bytes pass, so the cap itself is allowed.
  const ServerCase cases[] = {
      {"a reply", {200, "{\"a\":1}"}, false, 200, false, false, "{\"a\":1}", ""},
      {"an HTTP error keeps its body", {404, "gone"}, false, 404, true, false, "gone", "HTTP 404"},
      {"a server error", {500, "oops"}, false, 500, true, false, "oops", "HTTP 500"},
      {"a certificate of another authority", {200, "secret"}, true, 0, false, true, "", "certificate"},
      {"a body over the cap, announced", {200, std::string(2000, 'x')}, false, 200, false, true, "",
       "longer than 1024 bytes"},
      {"a body over the cap, not announced", {200, std::string(2000, 'x'), 0.0, false}, false, 200, false, true, "",
       "longer than 1024 bytes"},
      {"a body just at the cap", {200, std::string(1024, 'y'), 0.0, false}, false, 200, false, false,
       std::string(1024, 'y'), ""},
  };
  for (const ServerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each row, so requestLines holds this row's requests alone.
    HttpsTestServer server(c.otherAuthority ? other_ : trusted_, c.reply);
    auto request = fetch(trustingGet(server.baseUrl() + "/getIp"));
    EXPECT_EQ(request->status(), c.status);
    EXPECT_EQ(request->httpError(), c.httpError);
    EXPECT_EQ(request->networkError(), c.networkError);
    EXPECT_EQ(request->text(), c.body);
    EXPECT_THAT(request->error(), HasSubstr(c.error));
    // Nothing is sent to a server whose certificate is not trusted.
    if (c.otherAuthority) EXPECT_THAT(server.requestLines(), testing::IsEmpty());
    else EXPECT_THAT(server.requestLines(), testing::ElementsAre("GET /getIp HTTP/1.1"));
  }
}

TEST_F(CurlHttpClientTest, CertificatesAreCheckedAgainstTheSystemAuthoritiesWithoutAnExtraOne) {
  // This authority was created for the test, so the system's own list cannot vouch for the server.
  HttpsTestServer server(trusted_, {200, "hello"});
  auto request = fetch({server.baseUrl(), 5.0, 1024, ""});
  EXPECT_TRUE(request->networkError());
  EXPECT_THAT(request->error(), HasSubstr("certificate"));
}

TEST_F(CurlHttpClientTest, AMissingExtraAuthorityFileIsANetworkError) {
  HttpsTestServer server(trusted_, {200, "hello"});
  auto request = fetch({server.baseUrl(), 5.0, 1024, (dir_.path() / "none.pem").string()});
  EXPECT_TRUE(request->networkError());
  // The error has to name the missing file, which tells a wrong path apart from a rejected
  // certificate.
  EXPECT_THAT(request->error(), HasSubstr("none.pem"));
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsANetworkError) {
  auto request = fetch(trustingGet("https://127.0.0.1:" + std::to_string(refusingPort()) + "/getIp"));
  EXPECT_TRUE(request->networkError());
  EXPECT_FALSE(request->httpError());
  EXPECT_FALSE(request->error().empty());
}

TEST_F(CurlHttpClientTest, TheWholeRequestTimesOut) {
  HttpsTestServer server(trusted_, {200, "late", 3.0});
  HttpGet get = trustingGet(server.baseUrl());
  // With the usual 5 s the reply, held back for 3 s, would arrive and the request would succeed.
  get.timeoutSeconds = 0.3;
  auto started = std::chrono::steady_clock::now();
  auto request = fetch(get);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(request->networkError());
  EXPECT_THAT(request->error(), HasSubstr("timed out"));
  EXPECT_LT(seconds, 2.0);  // gave up well before the reply
}

TEST_F(CurlHttpClientTest, RedirectsAreFollowedOnlyToHttps) {
  // The two targets come first because the redirecting servers need their addresses.
  HttpsTestServer secure(trusted_, {200, "moved here"});
  HttpsTestServer plain({200, "moved here in the clear"});
  HttpsTestServer toHttps(trusted_, {302, "", 0.0, true, secure.baseUrl() + "/there"});
  HttpsTestServer toHttp(trusted_, {302, "", 0.0, true, plain.baseUrl() + "/there"});

  auto followed = fetch(trustingGet(toHttps.baseUrl()));
  EXPECT_FALSE(followed->networkError()) << followed->error();
  EXPECT_EQ(followed->text(), "moved here");

  // The redirecting server is itself HTTPS with a trusted certificate, so what differs from the
  // followed case is the plain address it points to.
  auto refused = fetch(trustingGet(toHttp.baseUrl()));
  EXPECT_TRUE(refused->networkError());
  EXPECT_EQ(refused->text(), "");
  EXPECT_TRUE(plain.requestLines().empty());  // never asked

  // A plain address asked for directly is fetched.
  auto direct = fetch(trustingGet(plain.baseUrl()));
  // The same server answers here, so the refusal above was not down to a dead target. This fetch
  // has to follow the requestLines check, since it adds a request of its own.
  EXPECT_EQ(direct->text(), "moved here in the clear");
}

TEST_F(CurlHttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
  // The file really exists, so the failure cannot come from a missing file.
  writeBytes(dir_.path() / "local.txt", "local file");
  auto request = fetch(trustingGet("file://" + (dir_.path() / "local.txt").string()));
  EXPECT_TRUE(request->networkError());
  EXPECT_EQ(request->text(), "");
}

TEST_F(CurlHttpClientTest, RequestsUnderWayWhenTheClientGoesEndWithANetworkError) {
  HttpsTestServer server(trusted_, {200, "late", 3.0});
  std::shared_ptr<const HttpRequest> request;
  {
    // A client of its own, so that its destructor runs inside the test. The request is declared
    // outside the block to outlive it.
    CurlHttpClient shortLived;
    // Calls get directly, as fetch would wait for the reply.
    request = shortLived.get(trustingGet(server.baseUrl()));
    // Long enough for the transfer to get going, far short of the 3 s the reply takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // No waiting here: the request must already be finished when the client's destructor returns.
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(request->networkError());
  EXPECT_THAT(request->error(), HasSubstr("cancelled"));
}

}  // namespace
}  // namespace airtime
