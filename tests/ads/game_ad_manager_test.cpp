// The placements with the shield on and off: what each shows, when continuations run, the reward box that
// StartGame and EndGame open, and the pause that freezes the game again at 1.2 s.
#include <gmock/gmock.h>

#include "ads/ad.h"
#include "ads_fixture.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test puts its own recorder in the static GameAdManager::rewardBox. An opening notes the
// engine time in boxesOpened_ and parks the continuation in box_, so nothing the game put off
// until the box closes runs before the test calls closeBox. There is room for one parked
// continuation: a second opening overwrites the first.
class GameAdManagerTest : public AdsTest {
 protected:
  void SetUp() override {
    GameAdManager::rewardBox = [this](World&, Continuation continuation) {
      boxesOpened_.push_back(engine().time().time());
      box_ = std::move(continuation);
    };
  }
  // The player fills the box and it closes.
  void closeBox() {
    // The continuation leaves box_ before it is called, so one that opens another box can park its
    // own there without having it wiped afterwards. The explicit nullptr matters because a
    // moved-from object need not be empty.
    Continuation c = std::move(box_);
    box_ = nullptr;
    // An EndGame ad opens its box with an empty continuation, which must not be called.
    if (c) c();
  }
  // The node is switched off while the component is added, so that type is set before the ad is
  // first enabled. Switching the node back on is the moment the placement runs: the Pause test
  // sees the time scale changed as soon as this returns.
  Ad& enableAd(AdType type) {
    Node& screen = world().createNode("Screen");
    screen.setActive(false);
    Ad& ad = screen.addComponent<Ad>();
    ad.type = type;
    screen.setActive(true);
    return ad;
  }
  // Engine times in call order, so index i belongs to the i-th entry of the SDK's call list.
  std::vector<double> sdkCallTimes() {
    std::vector<double> times;
    for (const auto& call : engine().adSdk().calls()) times.push_back(call.time);
    return times;
  }

  std::vector<double> boxesOpened_;
  Continuation box_;
};

// Each placement runs once with the shield off and once with it on, on a fresh engine each time so
// that earlier SDK calls don't count. 120 frames are two seconds at 60 a second, well past the
// delayed interstitial, so an empty list with the shield on doesn't just mean the check came too
// early.
TEST_F(GameAdManagerTest, BannerAndInterstitialPlacementsShowOnlyWithTheShieldOff) {
  struct Case {
    const char* name;
    std::function<void(World&)> placement;
    std::vector<std::string> shieldOff;
  };
  const Case cases[] = {
      {"MainBanner", GameAdManager::MainBanner, {"ShowBanner"}},
      {"NewScene", GameAdManager::NewScene, {"ChaPing", "ShowBanner"}},
      {"Pause", GameAdManager::Pause, {"ChaPing", "ShowBanner"}},
  };
  for (const Case& c : cases) {
    for (bool shield : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (shield ? ", shield on" : ", shield off"));
      restart();
      bridgeWithShield(shield);
      c.placement(world());
      runFrames(120);
      EXPECT_EQ(sdkMethods(), shield ? std::vector<std::string>{} : c.shieldOff);
      // The lists of two start with the delayed interstitial; MainBanner asks for a banner alone,
      // and its time is not checked here.
      if (!shield && c.shieldOff.size() > 1) {
        EXPECT_NEAR(sdkCallTimes()[0], 1.0, 1e-6);  // a second later
      }
    }
  }
}

// The count is read straight after the call, so the continuation ran inside StartGame. isRuning
// stays false on this path, which leaves the way open for the next request. The two seconds of
// frames show that no delayed ad follows.
TEST_F(GameAdManagerTest, StartGameWithTheShieldOnRunsTheContinuationAtOnce) {
  bridgeWithShield(true);
  int loads = 0;
  GameAdManager::StartGame(world(), [&loads] { ++loads; });
  EXPECT_EQ(loads, 1);
  EXPECT_THAT(boxesOpened_, IsEmpty());
  EXPECT_FALSE(GameAdManager::isRuning);
  runFrames(120);
  EXPECT_THAT(sdkMethods(), IsEmpty());
}

// isRuning is up from the opening of the box until its continuation has run. A request in between
// is dropped, not queued: Level 2 never loads, even after the box closes, while Level 3, asked for
// after closing, opens a second box.
TEST_F(GameAdManagerTest, StartGameWithTheShieldOffOpensTheBoxAndDropsRequestsWhileItShows) {
  bridgeWithShield(false);
  // Starting from a frozen game shows that StartGame itself puts the time scale back to 1.
  world().time().setTimeScale(0.0f);
  std::vector<std::string> loaded;
  GameAdManager::StartGame(world(), [&loaded] { loaded.push_back("Level 1"); });
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  EXPECT_EQ(boxesOpened_.size(), 1u);
  EXPECT_TRUE(GameAdManager::isRuning);
  GameAdManager::StartGame(world(), [&loaded] { loaded.push_back("Level 2"); });
  EXPECT_EQ(boxesOpened_.size(), 1u);  // dropped, and never run
  closeBox();
  EXPECT_THAT(loaded, ElementsAre("Level 1"));
  EXPECT_FALSE(GameAdManager::isRuning);
  GameAdManager::StartGame(world(), [&loaded] { loaded.push_back("Level 3"); });
  EXPECT_EQ(boxesOpened_.size(), 2u);
  closeBox();
  EXPECT_THAT(loaded, ElementsAre("Level 1", "Level 3"));
}

// The running flag outranks the shield. The first call leaves a box open; the shield then goes on,
// and the second call, which would otherwise run its continuation at once, does nothing.
TEST_F(GameAdManagerTest, WhileABoxShowsEvenTheShieldedPathDropsStartGame) {
  bridgeWithShield(false);
  GameAdManager::StartGame(world(), [] {});
  bridge().ShieldAddress = true;
  int loads = 0;
  GameAdManager::StartGame(world(), [&loads] { ++loads; });
  EXPECT_EQ(loads, 0);
}

// With no box to open, the continuation is not run in its place: loads stays 0, isRuning stays up
// and one error line is logged.
TEST_F(GameAdManagerTest, WithNoRewardBoxTheContinuationNeverRuns) {
  GameAdManager::rewardBox = nullptr;
  bridgeWithShield(false);
  LogCapture log;
  int loads = 0;
  GameAdManager::StartGame(world(), [&loads] { ++loads; });
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(GameAdManager::isRuning);
  EXPECT_THAT(log.messages(LogLevel::Error), ElementsAre(testing::HasSubstr("no reward box")));
}

// The continuation records how many SDK calls exist when it runs. "0 calls" therefore proves that
// it came before the interstitial, which a plain counter would not show.
TEST_F(GameAdManagerTest, EndGameWithTheShieldOnRunsTheContinuationThenAnInterstitialAtOnce) {
  bridgeWithShield(true);
  // A shielded NewScene host asks for nothing itself, so the single ChaPing below comes from
  // EndGame.
  Ad& host = enableAd(AdType::NewScene);
  std::vector<std::string> order;
  GameAdManager::EndGame(host, [&order, this] { order.push_back("continued with " + std::to_string(sdkMethods().size()) + " calls"); });
  EXPECT_THAT(order, ElementsAre("continued with 0 calls"));
  runFrames(1);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing"));  // delay 0; no banner while shielded
  EXPECT_THAT(boxesOpened_, IsEmpty());
}

// The box is due 60 frames after the call: 59 frames leave boxesOpened_ empty, and the next one
// brings the difference to 60/60 = 1.0 s. EndGame has put the time scale back to 1 by the time it
// returns, although the game was frozen.
TEST_F(GameAdManagerTest, EndGameWithTheShieldOffOpensTheBoxASecondLaterWithTheContinuation) {
  bridgeWithShield(false);
  Ad& host = enableAd(AdType::NewScene);
  runFrames(1);
  int ran = 0;
  world().time().setTimeScale(0.0f);
  double start = engine().time().time();
  GameAdManager::EndGame(host, [&ran] { ++ran; });
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  runFrames(59);
  EXPECT_THAT(boxesOpened_, IsEmpty());
  runFrames(1);
  ASSERT_EQ(boxesOpened_.size(), 1u);
  EXPECT_NEAR(boxesOpened_[0] - start, 1.0, 1e-6);
  EXPECT_FALSE(GameAdManager::isRuning);  // only StartGame's box counts
  EXPECT_EQ(ran, 0);
  closeBox();
  EXPECT_EQ(ran, 1);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing", "ShowBanner"));  // the NewScene host's
}

// The further 120 frames outlast the one-second delay that the box has with the shield off, so a
// late box would be caught.
TEST_F(GameAdManagerTest, AnEndGameAdWithTheShieldOnAsksForAnInterstitialAtOnceAndNoBox) {
  bridgeWithShield(true);
  enableAd(AdType::EndGame);
  runFrames(1);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing"));
  runFrames(120);
  EXPECT_THAT(boxesOpened_, IsEmpty());
}

TEST_F(GameAdManagerTest, AnEndGameAdWithTheShieldOffOpensAnEmptyBoxASecondLater) {
  bridgeWithShield(false);
  enableAd(AdType::EndGame);
  runFrames(60);
  ASSERT_EQ(boxesOpened_.size(), 1u);
  closeBox();  // an empty continuation: nothing to run
  EXPECT_THAT(sdkMethods(), IsEmpty());
}

// The ad sets the time scale to 1 on being enabled, so its one-second interstitial can come due in
// a paused game, then freezes the game again. After 71 frames (71/60 = 1.183 s) the scale is still
// 1; the 72nd reaches 1.2 s and sets it to 0. With the shield on no SDK call is made, but the
// freeze comes at the same time.
TEST_F(GameAdManagerTest, APauseAdRunsTimeForTheInterstitialAndFreezesTheGameAt1Point2Seconds) {
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield on" : "shield off");
    restart();
    bridgeWithShield(shield);
    runFrames(1);
    world().time().setTimeScale(0.0f);  // the game was paused
    double start = engine().time().time();
    enableAd(AdType::Pause);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    runFrames(71);  // 1.183 s
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    if (!shield) {
      ASSERT_EQ(sdkCallTimes().size(), 2u);
      EXPECT_NEAR(sdkCallTimes()[0] - start, 1.0, 1e-6);
    } else {
      EXPECT_THAT(sdkMethods(), IsEmpty());
    }
    runFrames(1);  // 1.2 s
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_NEAR(engine().time().time() - start, 1.2, 1e-6);
  }
}

// The first 60 frames bring one interstitial with its banner. Switching the node off and on starts
// the second anew, and 61 frames cover it with one to spare.
TEST_F(GameAdManagerTest, ANewSceneAdAsksEachTimeItIsEnabled) {
  bridgeWithShield(false);
  Ad& ad = enableAd(AdType::NewScene);
  runFrames(60);
  ad.node().setActive(false);
  ad.node().setActive(true);
  runFrames(61);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing", "ShowBanner", "ChaPing", "ShowBanner"));
}

TEST_F(GameAdManagerTest, TheMenusPrivacyAndMoreGamesButtonsAskThePlatform) {
  engine().settings().setString("ads.privacyPage", "https://example.org/privacy");
  MoreAndYs& buttons = world().createNode("Menu").addComponent<MoreAndYs>();
  LogCapture log;
  buttons.showYs();
  buttons.more();
  EXPECT_THAT(sdkMethods(), ElementsAre("Hide", "MoreGame"));
  EXPECT_THAT(engine().system().openedUrls(), ElementsAre("https://example.org/privacy"));
  std::vector<std::string> info = log.messages(LogLevel::Info);
  // A superset check, because other info lines may be logged alongside these.
  EXPECT_THAT(info, testing::IsSupersetOf({"隐私政策", "更多精彩", "更多游戏"}));
}

// Adding the component to an active node gives the first banner, switching the node off and on the
// second. No frame is run in between, so each request is made during the enabling itself, without
// a delay.
TEST_F(GameAdManagerTest, AMainBannerShowsTheBannerEachTimeItIsEnabled) {
  bridgeWithShield(false);
  Node& menu = world().createNode("Menu");
  menu.addComponent<MainBanner>();
  menu.setActive(false);
  menu.setActive(true);
  EXPECT_THAT(sdkMethods(), ElementsAre("ShowBanner", "ShowBanner"));
  EXPECT_TRUE(engine().adScreen().bannerShown());
}

}  // namespace
}  // namespace airtime
