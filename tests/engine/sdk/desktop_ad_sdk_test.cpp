// The desktop ad SDK: every method name the game calls, what it puts on screen, and the rewarded-video report
// it sends back to "AndroidObj" as its script says.
#include <gmock/gmock.h>

#include "engine/gui/gui_state.h"
#include "platform/native_platform.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Calls go in through the SDK's current activity, and their effects are read from the ad screen,
// the settings-driven page openings, the quit flag and the messages that reach this receiver. Each
// message is stored as one line with the engine's unscaled time, so a test can check what was
// reported and when. Countdowns advance with the frames a test runs, at 60 to the second. A
// scripted GUI backend stands for the player where a button has to be pressed; without one the
// cards run out by themselves.
class ReportReceiver : public Component, public NativeMessageReceiver {
 public:
  bool onNativeMessage(std::string_view method, const std::string& argument) override {
    // std::to_string writes six decimals, hence expected texts such as "AdSuccessCallBack 1 at
    // 5.000000".
    got.push_back(std::string(method) + " " + argument + " at " + std::to_string(world().time().unscaledTime()));
    return true;
  }
  std::vector<std::string> got;
};

// A window's GUI in which the player presses the button of one label as soon as it is there.
class PressingBackend : public GuiBackend {
 public:
  void label(int, Rect, const std::string&) override {}
  // Answers yes in every frame in which a button with exactly this text is asked for, so press may
  // be set long before the button appears.
  bool button(int, Rect, const std::string& text) override { return text == press; }
  float horizontalSlider(int, Rect, float value, float, float) override { return value; }
  std::string press;
};

class DesktopAdSdkTest : public EngineTest {
 protected:
  // The node's name matters, since the SDK addresses its reports to "AndroidObj".
  void SetUp() override { receiver_ = &world().createNode("AndroidObj").addComponent<ReportReceiver>(); }
  void call(std::string_view method, std::vector<std::string> args = {}) {
    engine().adSdk().currentActivity()->call(method, args);
  }
  const AdCard* card() { return engine().adScreen().currentCard(); }
  std::string cardTitle() { return card() ? card()->title : "(none)"; }
  bool drawnButton(std::string_view text) {
    for (const GuiWidget& w : engine().gui().drawn())
      if (w.kind == GuiWidget::Kind::Button && w.text == text) return true;
    return false;
  }
  ReportReceiver* receiver_ = nullptr;
};

TEST_F(DesktopAdSdkTest, AnswersEveryMethodNameWithWhatThePhoneWouldShow) {
  engine().settings().setString("ads.privacyPage", "https://example.org/privacy");
  engine().settings().setString("ads.moreGamesPage", "https://example.org/more");
  engine().settings().setString("ads.sdkChannel", "Oppo");
  struct Case {
    const char* method;
    const char* card;
  };
  const Case cards[] = {{"ChaPing", "Interstitial ad"},  {"BtnChaPing", "Interstitial ad"},
                        {"TimerAD", "Interstitial ad"},  {"ZevToAndroidExit", "Leave the game?"},
                        {"KeFu", "Customer service"}};
  for (const Case& c : cards) {
    call(c.method);
    EXPECT_EQ(cardTitle(), c.card) << c.method;
    // Without this the next card would wait behind the current one, and the title check would see
    // the old card.
    engine().adScreen().clearCards();
  }
  call("ShowBanner");
  EXPECT_TRUE(engine().adScreen().bannerShown());
  // Hide opens the privacy page and MoreGame the other one; the addresses come from the settings
  // above.
  call("Hide");
  call("MoreGame");
  EXPECT_THAT(engine().system().openedUrls(), ElementsAre("https://example.org/privacy", "https://example.org/more"));
  call("Version");
  runFrames(1);
  // Only the start of the line is compared, as the time at its end is not the point here.
  EXPECT_THAT(receiver_->got, ElementsAre(HasSubstr("SetVersion Oppo")));
  call("ChaPing");
  // Takes away the banner shown earlier as well as the card just opened.
  call("DeleteAllAD");
  EXPECT_FALSE(engine().adScreen().bannerShown());
  EXPECT_EQ(card(), nullptr);
  EXPECT_FALSE(engine().quitRequested());
  call("QuitGame");
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(DesktopAdSdkTest, TheSecondBridgesQuitQuitsToo) {
  call("Quit");
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(DesktopAdSdkTest, LogsAndKeepsEveryCallWithItsArgumentsAndGameTime) {
  LogCapture log;
  runFrames(30);
  call("GameVideo1", {"1"});
  call("NoSuchMethod", {"a\nb"});
  // The unknown method is recorded too; it differs only in being logged as a warning.
  ASSERT_EQ(engine().adSdk().calls().size(), 2u);
  EXPECT_EQ(engine().adSdk().calls()[0].method, "GameVideo1");
  EXPECT_THAT(engine().adSdk().calls()[0].args, ElementsAre("1"));
  // 30 frames at 1/60 s make 0.5 s.
  EXPECT_NEAR(engine().adSdk().calls()[0].time, 0.5, 1e-6);
  EXPECT_THAT(log.messages(LogLevel::Info), testing::Contains("ad SDK call: GameVideo1(\"1\")"));
  // The line break in the argument is logged as a backslash and an n, so a call stays on one log
  // line.
  EXPECT_THAT(log.messages(LogLevel::Warning), ElementsAre("ad SDK: no method NoSuchMethod(\"a\\nb\")"));
}

TEST_F(DesktopAdSdkTest, PagesWithoutAnAddressOpenNothing) {
  LogCapture log;
  call("Hide");
  EXPECT_TRUE(engine().system().openedUrls().empty());
  EXPECT_THAT(log.messages(LogLevel::Warning), ElementsAre(HasSubstr("ads.privacyPage")));
}

TEST_F(DesktopAdSdkTest, ThePlayerClosesAnInterstitialOnlyAfterTwoSeconds) {
  PressingBackend player;
  player.press = "Close";
  engine().gui().setBackend(&player);
  call("ChaPing");
  runFrames(119);  // 1.98 s
  EXPECT_EQ(cardTitle(), "Interstitial ad");
  // The player would press Close at once, but the button is not drawn during the first two
  // seconds.
  EXPECT_FALSE(drawnButton("Close"));
  // 121 frames in all, 2.02 s, so the button has appeared and been pressed.
  runFrames(2);
  EXPECT_EQ(card(), nullptr);
  // The player is a local and the engine outlives it, so the engine must let go of the pointer
  // first.
  engine().gui().setBackend(nullptr);
}

TEST_F(DesktopAdSdkTest, WithNoPlayerAnInterstitialClosesItselfAtTwoSeconds) {
  call("ChaPing");
  call("BtnChaPing");
  runFrames(119);
  EXPECT_EQ(cardTitle(), "Interstitial ad");
  // The card on screen is not counted among the waiting ones.
  EXPECT_EQ(engine().adScreen().waitingCards(), 1u);
  runFrames(2);
  EXPECT_EQ(cardTitle(), "Interstitial ad");  // the second one, in its turn
  EXPECT_EQ(engine().adScreen().waitingCards(), 0u);
  // The second card's two seconds run from its own turn, not from the call, so it needs about 120
  // further frames.
  runFrames(120);
  EXPECT_EQ(card(), nullptr);
}

TEST_F(DesktopAdSdkTest, ARewardedVideoReportsItsTypeToTheBridgeWhenItsCountdownEnds) {
  call("GameVideo1", {"1"});
  EXPECT_EQ(cardTitle(), "Rewarded video");
  runFrames(299);  // 4.98 s
  EXPECT_TRUE(receiver_->got.empty());
  // Frame 300 reaches 5 s, and the report arrives within that same frame.
  runFrames(1);
  EXPECT_THAT(receiver_->got, ElementsAre("AdSuccessCallBack 1 at 5.000000"));
  EXPECT_EQ(card(), nullptr);
}

TEST_F(DesktopAdSdkTest, TheScriptSetsTheCountdownTheReportOrNoReport) {
  struct Case {
    const char* script;
    int frames;
    std::vector<std::string> got;
  };
  // Most rows run a frame past the countdown: "reward=1" is due at frame 60 and gets 61.
  // "reward=0" still needs one frame, so its report carries 1/60 s, and "never" runs 10 s to show
  // that the card closes without a report. A scripted text takes the place of the argument 6.
  const Case cases[] = {
      {"reward=1", 61, {"AdSuccessCallBack 6 at 1.000000"}},
      {"reward=0", 1, {"AdSuccessCallBack 6 at 0.016667"}},
      {"text=abc", 301, {"AdSuccessCallBack abc at 5.000000"}},
      {"never", 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh engine starts its clock at zero, which the expected times rely on. The old receiver
    // went with the old world, so the pointer has to be set again.
    engine_.reset();
    receiver_ = &world().createNode("AndroidObj").addComponent<ReportReceiver>();
    std::string error;
    engine().adSdk().setScript(*parseAdSdkScript(c.script, error));
    call("GameVideo1", {"6"});
    runFrames(c.frames);
    EXPECT_EQ(receiver_->got, c.got);
    EXPECT_EQ(card(), nullptr);
  }
}

TEST_F(DesktopAdSdkTest, AVideoAskedForDuringAnInterstitialStartsItsCountdownAfterIt) {
  call("ChaPing");
  runFrames(60);
  call("GameVideo1", {"0"});
  // The video is asked for at 1 s, the interstitial ends at 2 s, and five more seconds give the
  // report at 7 s.
  runFrames(60 + 300);  // the interstitial's last second, then the video's five
  EXPECT_THAT(receiver_->got, ElementsAre("AdSuccessCallBack 0 at 7.000000"));
}

TEST_F(DesktopAdSdkTest, ThePlayerMaySkipAVideoAndGetsNoReward) {
  PressingBackend player;
  player.press = "Skip";
  engine().gui().setBackend(&player);
  call("GameVideo1", {"1"});
  // 400 frames are 6.67 s, well past the 5 s countdown, so a late report would be noticed.
  runFrames(400);
  EXPECT_TRUE(receiver_->got.empty());
  EXPECT_EQ(card(), nullptr);
  engine().gui().setBackend(nullptr);
}

TEST_F(DesktopAdSdkTest, TheExitCardQuitsOnlyWhenThePlayerSaysSo) {
  PressingBackend player;
  engine().gui().setBackend(&player);
  call("ZevToAndroidExit");
  // The card is already up when the player's choice is set; the next frame draws the button and
  // presses it.
  player.press = "Back";
  runFrames(1);
  EXPECT_EQ(card(), nullptr);
  EXPECT_FALSE(engine().quitRequested());
  call("ZevToAndroidExit");
  player.press = "Quit";
  runFrames(1);
  EXPECT_TRUE(engine().quitRequested());
  engine().gui().setBackend(nullptr);
}

}  // namespace
}  // namespace airtime

namespace airtime {
namespace {

// A card covers the game as a phone's ad does: the game's GUI buttons are not pressed and its widgets take no
// finger until the card has gone; the card's own button still works.
TEST_F(DesktopAdSdkTest, WhileACardShowsTheGamesWidgetsTakeNoFinger) {
  Node& canvas = world().createNode("Canvas");
  canvas.addComponent<Canvas>();
  Button& play = canvas.addChild("Play").addComponent<Button>();
  // The button spans 600 to 680 by 340 to 380, so the taps at (640, 360) land in its middle.
  play.offsetMin = {600, 340};
  play.offsetMax = {680, 380};
  int clicks = 0;
  play.onClick.add([&clicks] { ++clicks; });
  PressingBackend player;
  engine().gui().setBackend(&player);
  // Began and Ended each get a frame of their own, as a click needs both to be seen. Clearing the
  // touches afterwards keeps the finger from lingering in later frames.
  auto tap = [this] {
    engine().input().setTouches({{1, TouchPhase::Began, {640, 360}, {}}});
    runFrames(1);
    engine().input().setTouches({{1, TouchPhase::Ended, {640, 360}, {}}});
    runFrames(1);
    engine().input().setTouches({});
  };
  player.press = "Menu";
  call("ChaPing");
  tap();
  EXPECT_EQ(clicks, 0);
  // The backend would answer yes to "Menu", so the refusal comes from the card being up.
  EXPECT_FALSE(engine().gui().button({0, 0, 100, 40}, "Menu"));
  // With the two frames of the tap this makes 122, past the two seconds; the next frame presses
  // Close.
  runFrames(120);  // the close button is there after 2 s
  player.press = "Close";
  runFrames(1);
  EXPECT_EQ(card(), nullptr);
  player.press = "Menu";
  EXPECT_TRUE(engine().gui().button({0, 0, 100, 40}, "Menu"));
  // The same tap that was ignored under the card now counts, which shows that the button's place
  // was right all along.
  tap();
  EXPECT_EQ(clicks, 1);
  engine().gui().setBackend(nullptr);
}

}  // namespace
}  // namespace airtime
