// The reward box on its real template: taps fill it, physics steps drain it, the interstitial and reward
// stages ask for their ads only while the shield is off, and a second after the fill reaches 0.6 the box
// closes and runs the continuation of the last Show.
#include <gmock/gmock.h>

#include "ads/ads_fixture.h"
#include "flow/check_touch.h"
#include "platform/mathf.h"
#include "platform/time.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kStep = 0.02;  // the physics step without a control hub; the tests' frames are as long

class RewardBox : public AdsTest {
 protected:
  RewardBox() {
    std::filesystem::path shipped(AIRTIME_ASSET_DIR);
    for (const char* file : {"templates/Prefab/UIPrefab/ChestTouch.json", "textures/reward_box/chest.png",
                             "textures/reward_box/rays.png"})
      writeAsset(file, readBytes(shipped / file));
  }

  CheckTouch& open(Continuation action) {
    CheckTouch::Show(world(), std::move(action));
    return *CheckTouch::Instance.get();
  }
  // Taps between frames, as a finger does (the chest's button clicks).
  void tap(CheckTouch& box, int taps) {
    Button* chest = box.box->getComponent<Button>();
    for (int i = 0; i < taps; ++i) ASSERT_TRUE(chest->click());
  }
  void steps(int frames) { runFrames(frames, 1.0 / kStep); }
  static float fill(const CheckTouch& box) { return box.slider->value(); }
  static bool showing(const CheckTouch& box) { return box.node().activeInHierarchy(); }
};

TEST_F(RewardBox, SixTapsInOneFrameReachTheRewardExactlyAndCloseItASecondLater) {
  struct Case {
    bool shield;
    std::vector<std::string> atOnce;       // SDK calls made by the six taps
    std::vector<std::string> bySecondEnd;  // and by the time the box has closed
  };
  const Case cases[] = {
      {false, {"GameVideo1"}, {"GameVideo1", "ChaPing", "ShowBanner"}},
      {true, {}, {}},  // the box still fills and closes, without any ad
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shield ? "shield on" : "shield off");
    restart();
    bridgeWithShield(c.shield);
    int rewards = 0;
    CheckTouch& box = open([&rewards] { ++rewards; });
    steps(1);
    std::vector<float> fills;
    box.slider->onValueChanged.add([&fills](float v) { fills.push_back(v); });
    tap(box, 6);
    EXPECT_EQ(fill(box), CheckTouch::kRewardStage);  // six additions of 0.1f give 0.6f itself
    EXPECT_EQ(fills.size(), 6u);
    EXPECT_TRUE(box.isAd);
    EXPECT_TRUE(box.isGet);
    EXPECT_EQ(sdkMethods(), c.atOnce);
    if (!c.shield) {
      ASSERT_FALSE(engine().adSdk().calls().empty());
      EXPECT_EQ(engine().adSdk().calls()[0].args, std::vector<std::string>{"0"});  // type None
    }
    steps(49);  // 0.98 s
    EXPECT_TRUE(showing(box));
    EXPECT_EQ(rewards, 0);
    steps(1);  // 1.0 s
    EXPECT_FALSE(showing(box));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(sdkMethods(), c.bySecondEnd);
  }
}

TEST_F(RewardBox, TheInterstitialIsAskedForAtTheSecondTapAndASecondLater) {
  bridgeWithShield(false);
  CheckTouch& box = open(nullptr);
  tap(box, 1);
  EXPECT_FALSE(box.isAd);
  tap(box, 1);
  EXPECT_TRUE(box.isAd);
  EXPECT_FALSE(box.isGet);
  steps(49);
  EXPECT_THAT(sdkMethods(), IsEmpty());
  steps(1);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing", "ShowBanner"));
}

TEST_F(RewardBox, FiveTapsDrainToNothingInOneAndAHalfSecondsWithOnlyTheInterstitialAskedFor) {
  bridgeWithShield(false);
  int rewards = 0;
  CheckTouch& box = open([&rewards] { ++rewards; });
  tap(box, 5);
  EXPECT_FLOAT_EQ(fill(box), 0.5f);
  steps(74);  // 1.48 s: one step's drain is left
  EXPECT_NEAR(fill(box), kStep / 3.0, 1e-4);
  steps(2);  // 1.52 s
  EXPECT_EQ(fill(box), 0.0f);
  steps(200);
  EXPECT_TRUE(box.isAd);
  EXPECT_FALSE(box.isGet);
  EXPECT_TRUE(showing(box));
  EXPECT_EQ(rewards, 0);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing", "ShowBanner"));
}

TEST_F(RewardBox, ASecondShowReplacesTheContinuationAndEmptiesTheBox) {
  bridgeWithShield(true);
  std::vector<std::string> ran;
  CheckTouch& box = open([&ran] { ran.push_back("first"); });
  tap(box, 3);
  EXPECT_TRUE(box.isAd);
  CheckTouch& again = open([&ran] { ran.push_back("second"); });
  EXPECT_EQ(&again, &box);  // the same box
  EXPECT_EQ(fill(box), 0.0f);
  EXPECT_FALSE(box.isAd);
  EXPECT_FALSE(box.isGet);
  tap(box, 6);
  steps(50);
  EXPECT_THAT(ran, ElementsAre("second"));  // the first is lost
  EXPECT_FALSE(showing(box));
}

TEST_F(RewardBox, TheBoxIsKeptAcrossSceneLoadsAndReusedClosedOrOpen) {
  CheckTouch& box = open(nullptr);
  tap(box, 6);
  steps(50);
  ASSERT_FALSE(showing(box));
  world().scenes().load("Menu");
  steps(2);
  int rewards = 0;
  ASSERT_EQ(&open([&rewards] { ++rewards; }), &box);
  EXPECT_TRUE(showing(box));
  tap(box, 6);
  steps(50);
  EXPECT_EQ(rewards, 1);
}

TEST_F(RewardBox, TheChestBobsBetweenItsTwoEndsAndTheRaysSpinBackwards) {
  CheckTouch& box = open(nullptr);
  const float origin = box.origin;
  ASSERT_GT(origin, 0.0f);  // the template rests the chest above the centre
  EXPECT_FLOAT_EQ(box.form, 1.3f * origin);
  EXPECT_FLOAT_EQ(box.to, 0.7f * origin);
  float lowest = origin, highest = origin;
  for (int i = 0; i < 200; ++i) {
    steps(1);
    lowest = std::min(lowest, box.box->localPosition().y);
    highest = std::max(highest, box.box->localPosition().y);
    if (i == 0) {
      EXPECT_FLOAT_EQ(box.box->localPosition().y, lerp(1.3f * origin, 0.7f * origin, 0.015f));
    }
  }
  EXPECT_NEAR(highest, 1.3f * origin, 0.01f);
  EXPECT_NEAR(lowest, 0.7f * origin, 0.01f);
  // 200 steps of -0.15 degrees about the rays' own z axis: 30 degrees clockwise on the screen.
  EXPECT_NEAR(box.boxBg->localEulerAngles().z, 330.0f, 0.01f);
  EXPECT_FLOAT_EQ(box.box->localPosition().x, 0.0f);
}

TEST_F(RewardBox, StartGameWaitsForTheChestAndLoadsASecondAfterTheFillReachesTheReward) {
  bridgeWithShield(false);
  world().time().setTimeScale(0.0f);
  int loads = 0;
  GameAdManager::StartGame(world(), [&loads] { ++loads; });
  CheckTouch* box = CheckTouch::Instance.get();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(GameAdManager::isRuning);
  steps(30);
  tap(*box, 6);
  steps(49);
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(GameAdManager::isRuning);
  steps(1);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(GameAdManager::isRuning);
}

TEST_F(RewardBox, WithoutItsTemplateTheBoxCannotOpenAndNothingRuns) {
  std::filesystem::remove(assets_.path() / "templates/Prefab/UIPrefab/ChestTouch.json");
  LogCapture log;
  int rewards = 0;
  CheckTouch::Show(world(), [&rewards] { ++rewards; });
  steps(100);
  EXPECT_EQ(CheckTouch::Instance.get(), nullptr);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(logged(log, "the reward box cannot open"));
}

}  // namespace
}  // namespace airtime
