// The consent panel of the shipped scene 0: a first start waits on the dialog until the player accepts and
// goes on to scene 1 two seconds later, with the consent saved at once; a later start goes on by itself; a
// stored value other than 1 is no consent; refusing changes nothing; each visit sends the second shield probe's
// lookup twice, beside the bridge's.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ads/ads_fixture.h"
#include "ads/shield_lookup.h"
#include "ads/yin_si.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "support/https_test_server.h"

namespace airtime {
namespace {

class Consent : public AdsTest {
 protected:
  Consent() {
    writeAsset("scenes/start.json", readBytes(std::filesystem::path(AIRTIME_ASSET_DIR) / "scenes/start.json"));
    writeAsset("scenes/title.json", R"({"nodes": [{"name": "Title"}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Start", "file": "scenes/start.json"},
                                           {"name": "Main Title", "file": "scenes/title.json"}]})");
    restart();
  }
  // A start of the game: the settings file as a stored consent leaves it, then scene 0.
  void start(std::optional<int> stored) {
    engine_.reset();  // it saves its settings on the way out
    if (stored) writeBytes(data_.path() / "settings.json",
                           R"({"format": 1, "values": {"YinSi": {"int": )" + std::to_string(*stored) + "}}}");
    restart();
    engine().scenes().load(0);
    engine().scenes().processRequests();
    runFrames(1, 50.0);
  }
  Node& dialog() { return *world().findByName("Consent Panel")->find("Consent Dialog"); }
  bool dialogShown() { return world().findByName("Consent Dialog") != nullptr; }
  std::string scene() { return engine().scenes().activeName(); }
  void click(const char* button) { ASSERT_TRUE(world().findByName(button)->getComponent<Button>()->click()); }
  // Frames of 1/50 s until the title has loaded; the game time then, or -1 after `limit` seconds.
  double secondsUntilTheTitle(double limit) {
    for (int i = 0; i < static_cast<int>(limit * 50); ++i) {
      runFrames(1, 50.0);
      if (scene() == "Main Title") return engine().time().time();
    }
    return -1.0;
  }
  std::optional<int> savedConsent() {
    nlohmann::json settings = nlohmann::json::parse(readBytes(data_.path() / "settings.json"));
    if (!settings["values"].contains("YinSi")) return std::nullopt;
    return settings["values"]["YinSi"]["int"].get<int>();
  }
};

TEST_F(Consent, AFirstStartWaitsOnTheDialogAndGoesOnTwoSecondsAfterAccepting) {
  start(std::nullopt);
  EXPECT_EQ(&dialog(), &world().findByName("Consent Panel")->child(1));  // the panel's second child
  EXPECT_EQ(secondsUntilTheTitle(10.0), -1.0);
  EXPECT_TRUE(dialogShown());
  double acceptedAt = engine().time().time();
  click("AcceptButton");
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(savedConsent(), 1);  // saved at once, not only when the game ends
  // Two seconds of game time later, carried out at the start of a following frame.
  double waited = secondsUntilTheTitle(5.0) - acceptedAt;
  EXPECT_GE(waited, YinSi::kNextDelay);
  EXPECT_LE(waited, YinSi::kNextDelay + 0.04 + 1e-6);
}

TEST_F(Consent, WithConsentStoredTheDialogIsHiddenAtOnceAndTheTitleFollowsByItself) {
  struct Case {
    int stored;
    bool goesOn;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
    SCOPED_TRACE(c.stored);
    start(c.stored);
    EXPECT_EQ(dialogShown(), !c.goesOn);
    double loadedAt = secondsUntilTheTitle(6.0);
    if (c.goesOn) {
      EXPECT_NEAR(loadedAt, YinSi::kNextDelay + 0.02, 1e-6);
    } else {
      EXPECT_EQ(loadedAt, -1.0);
      EXPECT_EQ(savedConsent(), c.stored);
    }
  }
}

TEST_F(Consent, RefusingLeavesTheDialogUpAndTheGameWhereItIs) {
  start(std::nullopt);
  runFrames(5, 50.0);
  click("RefuseButton");
  EXPECT_EQ(secondsUntilTheTitle(5.0), -1.0);
  EXPECT_TRUE(dialogShown());
  EXPECT_NE(world().findByName("Refuse Note"), nullptr);  // the scene says why
  EXPECT_EQ(savedConsent(), std::nullopt);
  click("AcceptButton");  // the player can still accept
  EXPECT_GT(secondsUntilTheTitle(5.0), 0.0);
}

TEST_F(Consent, ThePanelRunsGameTimeAgainForItsDelayedLoad) {
  start(1);
  engine().scenes().load(0);  // again, from a scene that left the game paused
  world().time().setTimeScale(0.0f);
  EXPECT_GT(secondsUntilTheTitle(5.0), 0.0);
}

TEST_F(Consent, ThePrivacyButtonShowsThePolicyAndOpensItInTheBrowserOnce) {
  engine().settings().setString("ads.privacyPolicyPage", "https://example.org/privacy-policy");
  start(std::nullopt);
  for (int i = 0; i < 2; ++i) {
    click("PrivacyButton");
    runFrames(2, 50.0);
    EXPECT_NE(world().findByName("Policy Panel"), nullptr);
    click("PolicyCloseButton");
    runFrames(2, 50.0);
    EXPECT_EQ(world().findByName("Policy Panel"), nullptr);
  }
  EXPECT_THAT(engine().system().openedUrls(), testing::ElementsAre("https://example.org/privacy-policy"));
  EXPECT_TRUE(dialogShown());
}

TEST_F(Consent, EachVisitSendsTheProbesLookupTwiceBesideTheBridgesOne) {
  TempDir certificates;
  TestAuthority authority = TestAuthority::make(certificates.path(), "consent");
  const std::string reply = R"({"code": "200", "data": {"country": "中国", "province": "河北省", "city": "保定市",
                                "ip": "1.2.3.4", "server_time": "2024-05-15 18:00:00"}})";
  HttpsTestServer server(authority, {200, reply});
  engine_.reset();
  writeBytes(data_.path() / "settings.json",
             R"({"format": 1, "values": {"ads.geoIpService": {"text": ")" + server.baseUrl() +
                 R"("}, "ads.geoIpCaFile": {"text": ")" + authority.caFile.string() + R"("}}})");
  LogCapture log;
  start(std::nullopt);
  auto decided = [&log] {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [](const LoggedLine& l) { return l.message.starts_with("当前是否白包"); });
  };
  auto started = std::chrono::steady_clock::now();
  while (decided() < 3 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    runFrames(1, 50.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  runFrames(20, 50.0);
  EXPECT_THAT(server.requestLines(), testing::ElementsAre("GET /getIp HTTP/1.1", "GET /getIp HTTP/1.1",
                                                          "GET /getIp HTTP/1.1"));
  EXPECT_FALSE(AndroidTool::existing()->ShieldAddress);  // the panel made the bridge, whose lookup decided it
}

}  // namespace
}  // namespace airtime
