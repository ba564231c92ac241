// The shield from a real HTTPS lookup against a local server with an authority made for the test: only an
// unlisted city outside "广东省" turns it off; every failure and every reply of another shape leaves it on, with
// its log line.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "ads/ad_manager1.h"
#include "ads/shield_lookup.h"
#include "ads_fixture.h"
#include "platform/storage.h"
#include "support/https_test_server.h"

namespace airtime {
namespace {

using testing::HasSubstr;

// Both texts are pasted into the JSON unescaped, so a caller can pass JSON escapes: a backslash
// and an n in city become a line break once the reply is parsed.
std::string replyFrom(const std::string& province, const std::string& city) {
  return R"({"code": "200", "data": {"country": "中国", "province": ")" + province + R"(", "city": ")" + city +
         R"(", "ip": "1.2.3.4", "server_time": "2024-05-15 18:00:00"}})";
}

// Requests go over real HTTPS, and the game is told to accept trusted_ as its authority; other_
// signs the server whose certificate has to be refused. Lookups run in real time while frames run
// in game time, so tests wait with runUntilLookedUp instead of counting frames.
class GeoIpLookupTest : public AdsTest {
 protected:
  GeoIpLookupTest()
      : trusted_(TestAuthority::make(certificates_.path(), "trusted")),
        other_(TestAuthority::make(certificates_.path(), "other")) {}

  // Has to come before bridge() or InitData(), because those start the lookup.
  void useService(const std::string& base) {
    engine().settings().setString(kGeoIpServiceSetting, base);
    engine().settings().setString(kGeoIpCaFileSetting, trusted_.caFile.string());
  }
  // Frames (a couple of milliseconds of real time apart) until a lookup has ended, 10 s at the most; returns the
  // real seconds it took.
  double runUntilLookedUp(const LogCapture& log, std::size_t lookups = 1) {
    // A lookup ends with one of three log lines: the verdict, a reply not understood, or the
    // probe's loading failure. The count covers everything captured so far, so a test that starts
    // a second lookup passes 2, not 1. The capture must exist before the lookup starts.
    auto ended = [&] {
      std::size_t n = 0;
      for (const LoggedLine& l : log.lines())
        if (l.message.starts_with("当前是否白包") || l.message.starts_with("geo-IP reply not understood") ||
            l.message.starts_with("加载失败"))
          ++n;
      return n >= lookups;
    };
    auto started = std::chrono::steady_clock::now();
    // The limit is on the real clock, since the network doesn't follow game time. Running out of
    // time is not reported here; the caller's own expectations then fail.
    while (!ended() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
      runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    runFrames(1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }

  // Declared before the authorities because members are built in this order and both write into
  // its directory; it is also destroyed after them.
  TempDir certificates_;
  TestAuthority trusted_;
  TestAuthority other_;
};

// Creating the bridge starts the lookup by itself, so the service and the log capture are set up
// first. The shield is checked before any frame runs, while the reply can't yet have been applied.
TEST_F(GeoIpLookupTest, AnUnlistedCityTurnsTheShieldOff) {
  HttpsTestServer server(trusted_, {200, replyFrom("河北省", "保定市")});
  useService(server.baseUrl());
  LogCapture log;
  AndroidTool& tool = bridge();
  EXPECT_TRUE(tool.ShieldAddress);  // on until the reply is in
  runUntilLookedUp(log);
  EXPECT_FALSE(tool.ShieldAddress);
  EXPECT_THAT(server.requestLines(), testing::ElementsAre("GET /getIp HTTP/1.1"));
  EXPECT_THAT(log.messages(LogLevel::Info), testing::IsSupersetOf({"下载成功！！" + replyFrom("河北省", "保定市"),
                                                                   std::string("当前城市保定市"),
                                                                   std::string("当前是否白包False")}));
}

// Trusted and Untrusted start a server signed by the matching authority, Refusing points at a port
// that takes no connection, NotSet leaves the setting removed, and NotHttps gives an http:
// address. line is the text to look for, sometimes just a part of the message.
struct LookupCase {
  const char* name;
  HttpsTestServer::Reply reply;
  enum Server { Trusted, Untrusted, Refusing, NotSet, NotHttps } server;
  const char* line;
};

// Several cases carry 保定市, the city that turns the shield off when it is read, so they prove the
// reply was rejected and not merely undecided: the HTTP 500, the untrusted certificate and the
// first 1 MB body. That body puts 1 << 20 = 1048576 spaces before valid JSON, which a parser would
// skip, so it is the 16384-byte limit that stops it.
TEST_F(GeoIpLookupTest, EveryOtherOutcomeLeavesTheShieldOnWithItsLogLine) {
  const LookupCase cases[] = {
      {"广东省 with an unlisted city", {200, replyFrom("广东省", "汕头市")}, LookupCase::Trusted, "当前是否白包True"},
      {"上海市 in another province", {200, replyFrom("江苏省", "上海市")}, LookupCase::Trusted, "当前是否白包True"},
      {"an HTTP 500", {500, replyFrom("河北省", "保定市")}, LookupCase::Trusted, "下载失败HTTP 500"},
      {"an untrusted certificate", {200, replyFrom("河北省", "保定市")}, LookupCase::Untrusted, "certificate"},
      {"a refused connection", {}, LookupCase::Refusing, "下载失败"},
      {"a body that is not JSON", {200, "<html>hello</html>"}, LookupCase::Trusted,
       "geo-IP reply not understood: the reply is not JSON"},
      {"a reply without data", {200, R"({"code": "200"})"}, LookupCase::Trusted,
       "geo-IP reply not understood: the reply has no data"},
      {"wrong field types",
       {200, R"({"code": "200", "data": {"country": 1, "province": 2, "city": 3, "ip": 4, "server_time": 5}})"},
       LookupCase::Trusted, "geo-IP reply not understood: data.country is number, not a text"},
      {"a 1 MB body", {200, std::string(1 << 20, ' ') + replyFrom("河北省", "保定市")}, LookupCase::Trusted,
       "下载失败the reply is longer than 16384 bytes"},
      {"a 1 MB body of unannounced length", {200, std::string(1 << 20, ' '), 0.0, false}, LookupCase::Trusted,
       "下载失败the reply is longer than 16384 bytes"},
      {"no service set", {}, LookupCase::NotSet, "下载失败no geo-IP service is set (text setting ads.geoIpService)"},
      {"a service that is not https:", {}, LookupCase::NotHttps, "下载失败the geo-IP service is not an https: address"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine().settings().remove(kGeoIpServiceSetting);  // the last case's engine saved it
    // Lives for one pass of the loop, so the server stays up until its case's lookup has ended.
    std::optional<HttpsTestServer> server;
    if (c.server == LookupCase::Trusted || c.server == LookupCase::Untrusted)
      server.emplace(c.server == LookupCase::Trusted ? trusted_ : other_, c.reply);
    if (server) useService(server->baseUrl());
    if (c.server == LookupCase::Refusing) useService("https://127.0.0.1:" + std::to_string(refusingPort()));
    if (c.server == LookupCase::NotHttps) useService("http://127.0.0.1:1");
    LogCapture log;
    AndroidTool& tool = bridge();
    runUntilLookedUp(log);
    EXPECT_TRUE(tool.ShieldAddress);
    EXPECT_TRUE(logged(log, c.line)) << testing::PrintToString(log.lines());
    EXPECT_FALSE(logged(log, "当前是否白包False"));
  }
}

// The server holds its reply for 3 s. Ending before 2.9 s shows that the lookup was cut off and
// not answered, and 1.9 s that it did wait. The reply names a city that would have turned the
// shield off.
TEST_F(GeoIpLookupTest, AReplyAfterThreeSecondsIsGivenUpAtAboutTwo) {
  HttpsTestServer server(trusted_, {200, replyFrom("河北省", "保定市"), 3.0});
  useService(server.baseUrl());
  LogCapture log;
  AndroidTool& tool = bridge();
  double seconds = runUntilLookedUp(log);
  EXPECT_TRUE(tool.ShieldAddress);
  EXPECT_TRUE(logged(log, "下载失败Operation timed out after 2")) << testing::PrintToString(log.lines());
  EXPECT_GT(seconds, 1.9);
  EXPECT_LT(seconds, 2.9);
}

// Bridge and probe each make their own request to the same server, hence two lookups to wait for
// and two request lines. The same city gives different results because only the probe's list has
// it.
TEST_F(GeoIpLookupTest, ShiJiaZhuangTurnsOnlyTheProbesShieldOn) {
  HttpsTestServer server(trusted_, {200, replyFrom("河北省", "石家庄")});
  useService(server.baseUrl());
  LogCapture log;
  AndroidTool& tool = bridge();
  AdManager1& probe = AdManager1::instance(world());
  probe.InitData();
  runUntilLookedUp(log, 2);
  EXPECT_FALSE(tool.ShieldAddress);
  EXPECT_TRUE(probe.ShieldAddress);
  EXPECT_EQ(server.requestLines().size(), 2u);
}

// The shield starts off here so that the outcomes differ: a failed request ends with it on and
// logs just the verdict, while an unreadable reply logs the loading failure, gives no verdict and
// leaves it off.
TEST_F(GeoIpLookupTest, TheProbeSaysNothingOfAFailedRequestAndLogsAnUnreadableReplyAsLoadingFailed) {
  struct Case {
    HttpsTestServer::Reply reply;
    const char* line;
    const char* notLogged;
    bool shield;  // from off: a failed request turns it on, an unreadable reply leaves it
  };
  const Case cases[] = {
      {{500, "oops"}, "当前是否白包True", "下载失败", true},
      {{200, "not json"}, "加载失败the reply is not JSON", "当前是否白包", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    restart();
    HttpsTestServer server(trusted_, c.reply);
    useService(server.baseUrl());
    LogCapture log;
    AdManager1& probe = AdManager1::instance(world());
    probe.ShieldAddress = false;
    probe.InitData();
    runUntilLookedUp(log);
    EXPECT_TRUE(logged(log, c.line)) << testing::PrintToString(log.lines());
    EXPECT_FALSE(logged(log, c.notLogged));
    EXPECT_EQ(probe.ShieldAddress, c.shield);
  }
}

// InitData looks at the shield as it stands when the lookup starts. The bridge's first lookup
// starts with it on and schedules nothing; this reply turns it off, so a second InitData schedules
// ShowYuanSheng.
TEST_F(GeoIpLookupTest, ALookupStartedWithTheShieldOffSchedulesThePeriodicNativeAd) {
  HttpsTestServer server(trusted_, {200, replyFrom("河北省", "保定市")});
  useService(server.baseUrl());
  LogCapture log;
  AndroidTool& tool = bridge();
  runUntilLookedUp(log);
  ASSERT_FALSE(tool.ShieldAddress);
  EXPECT_FALSE(world().isInvoking(tool, "ShowYuanSheng"));  // the first lookup began with the shield on
  double start = engine().time().time();
  tool.InitData();
  ASSERT_TRUE(world().isInvoking(tool, "ShowYuanSheng"));
  runUntilLookedUp(log, 2);
  // Waiting for the second lookup has already used up game time, which is taken off. If 0.5 s has
  // passed, (31.5 - 0.5) * 60 = 1860 frames remain. The target lies half a second past the
  // interstitial expected at 31 s, so the cast's rounding down does no harm.
  runFrames(static_cast<int>((31.5 - (engine().time().time() - start)) * 60.0));
  EXPECT_THAT(log.messages(LogLevel::Info), testing::Contains("zt"));
  ASSERT_EQ(sdkMethods().size(), 2u);  // the interstitial a second after "zt", with its banner
  EXPECT_EQ(sdkMethods()[0], "ChaPing");
  EXPECT_NEAR(engine().adSdk().calls()[0].time - start, 31.0, 0.05);  // each delay ends on a frame
}

// The C++ literal puts a backslash and an n in the JSON, which parses to a real line break in the
// city name. Logged raw, the rest of the name would look like a log line of its own giving the
// verdict False; the log has to turn the break back into two characters. The loop checks every
// captured line, so the logged reply body is covered as well.
TEST_F(GeoIpLookupTest, TextFromTheNetworkIsEscapedInTheLog) {
  HttpsTestServer server(trusted_, {200, replyFrom("河北省", "保定\\n2026-01-01 [info] 当前是否白包False")});
  useService(server.baseUrl());
  LogCapture log;
  bridge();
  runUntilLookedUp(log);
  EXPECT_THAT(log.messages(LogLevel::Info), testing::Contains("当前城市保定\\n2026-01-01 [info] 当前是否白包False"));
  for (const LoggedLine& l : log.lines()) EXPECT_EQ(l.message.find('\n'), std::string::npos) << l.message;
}

}  // namespace
}  // namespace airtime
