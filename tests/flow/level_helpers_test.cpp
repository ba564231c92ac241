// The small level components: the title's pulsing start button, the objects hidden until a watched renderer
// goes off, the object hidden while another is active, the pinned object, the debugging jump to the end, and
// the ad placements the end and pause screens ask for.
#include <gmock/gmock.h>

#include "ads/ad_placements.h"
#include "flow/fixed_position.h"
#include "flow/game.h"
#include "flow/hiddens.h"
#include "flow/my_start_game.h"
#include "game_components.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;

class LevelHelpers : public EngineTest {
 protected:
  void start(const std::string& nodes) {
    writeAsset("scenes/one.json", R"({"nodes": )" + nodes + "}");
    writeAsset("scenes/two.json", R"({"nodes": [{"name": "Two"}]})");
    writeAsset("scenes/three.json", R"({"nodes": [{"name": "Three"}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "One", "file": "scenes/one.json"},
      {"name": "Two", "file": "scenes/two.json"}, {"name": "Three", "file": "scenes/three.json"}]})");
    registerGameComponents(engine().registry());
    engine().scenes().load(0);
    runFrames(1);
  }
  Node& node(const char* name) { return *world().findByName(name); }
};

TEST_F(LevelHelpers, TheStartButtonPulsesOnRealTimeAlsoWhilePausedAndOpensSceneTwo) {
  start(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "components": [{"type": "Button", "offsetMin": [100, 100], "offsetMax": [300, 200]},
                                     {"type": "MyStartGame"}]}]}])");
  engine().time().setTimeScale(0.0f);
  Node& button = node("Start");
  // Frame 1 added its real time already; 29 more make half a second: halfway from 1 to 1.25.
  runFrames(29);
  EXPECT_NEAR(button.localScale().x, 1.125f, 1e-3f);
  EXPECT_NEAR(button.localScale().z, 1.125f, 1e-3f);
  // The button's rectangle grows about its centre with it.
  Rect r = button.getComponent<Button>()->rect();
  EXPECT_NEAR(r.width, 200.0f * 1.125f, 0.5f);
  EXPECT_NEAR(r.x + r.width / 2, 200.0f, 0.5f);
  runFrames(31);  // at the top, then one frame to turn
  EXPECT_NEAR(button.localScale().y, 1.25f, 1e-3f);
  runFrames(30);
  EXPECT_NEAR(button.localScale().y, 1.25f - 0.125f * 29.0f / 30.0f, 2e-3f);  // on the way back

  button.getComponent<Button>()->click();
  runFrames(1);
  EXPECT_EQ(engine().scenes().activeName(), "Three");  // build index 2
}

TEST_F(LevelHelpers, HiddenObjectsShowOnceTheWatchedRendererIsOffFromTheFirstPhysicsStep) {
  struct {
    const char* what;
    bool watchedOn;
    bool watch;
    bool isObjectShow;
    bool shown;  // after a second of steps
  } cases[] = {
      {"the watched renderer is off from the start", false, true, true, true},
      {"the watched renderer stays on", true, true, true, false},
      {"nothing is watched", true, false, true, false},
      {"the finish hides the carrier instead", false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    start(std::string(R"([
      {"id": "watched", "name": "Watched", "components": [{"type": "MeshRenderer", "enabled": )") +
          (c.watchedOn ? "true" : "false") + R"(}]},
      {"id": "aim", "name": "Aim", "components": [{"type": "MeshRenderer"}]},
      {"id": "hidden", "name": "Hidden Thing"},
      {"name": "Hider", "components": [{"type": "Hiddens", "objects": ["hidden"], "aimObjects": ["aim"],
        "isObjectShow": )" + (c.isObjectShow ? "true" : "false") + (c.watch ? R"(, "meshRenderer": "watched")" : "") +
          "}]}]");
    Node& thing = engine().scene().root(2);
    Node& hider = engine().scene().root(3);
    auto& aim = *engine().scene().root(1).getComponent<MeshRenderer>();
    // The first frame of 1/60 s takes no physics step of 0.02 s yet.
    ASSERT_EQ(engine().fixedStepCount(), 0);
    EXPECT_FALSE(thing.activeSelf());
    runFrames(1);
    ASSERT_EQ(engine().fixedStepCount(), 1);
    EXPECT_EQ(thing.activeSelf(), c.shown);  // in the first step, or not at all
    runFrames(60);
    EXPECT_EQ(thing.activeSelf(), c.shown);
    EXPECT_EQ(aim.enabled(), !c.shown);
    if (c.shown) {
      EXPECT_EQ(hider.activeSelf(), c.isObjectShow);
      EXPECT_EQ(hider.getComponent<Hiddens>()->enabled(), !c.isObjectShow);
    } else {
      hider.getComponent<Hiddens>()->setEnabled(false);  // disabling reveals too
      EXPECT_TRUE(thing.activeSelf());
      EXPECT_FALSE(aim.enabled());
    }
  }
}

TEST_F(LevelHelpers, HiddenWhileTheTrackedObjectIsActiveAndPinnedToItsPosition) {
  start(R"([{"id": "tracked", "name": "Tracked", "active": false},
    {"name": "Follower", "components": [{"type": "Hidden", "trackObject": "tracked"}]},
    {"name": "Pinned", "position": [5, 5, 5], "components": [{"type": "FixedPosition", "position": [1, 2, 3]}]}])");
  Node& follower = engine().scene().root(1);
  Node& pinned = node("Pinned");
  EXPECT_TRUE(follower.activeSelf());
  EXPECT_EQ(pinned.position(), (Vector3{1, 2, 3}));
  engine().scene().root(0).setActive(true);
  runFrames(1);
  EXPECT_FALSE(follower.activeSelf());
  pinned.setPosition({1, 2, 3.01f});
  runFrames(1);
  EXPECT_EQ(pinned.position(), (Vector3{1, 2, 3}));
}

TEST_F(LevelHelpers, TheDebugKeyPutsTheCarBeforeTheEndAndHoldsTheAcceleratorFromThenOn) {
  start(R"([{"id": "car", "name": "Car", "components": [{"type": "Game"}]},
    {"name": "Hub", "components": [{"type": "ControlScript", "newVehicle": "car"}]},
    {"name": "EndLevel Trigger", "position": [10, 0, 50]}])");
  auto& hub = *node("Hub").getComponent<ControlScript>();
  runFrames(3);
  EXPECT_EQ(hub.ETCAccel, 0.0f);
  engine().input().setButton(Game::kDebugButton, true);
  runFrames(1);
  engine().input().setButton(Game::kDebugButton, false);
  EXPECT_EQ(node("Car").position(), (Vector3{10, 2, 47}));
  hub.ETCAccel = 0.0f;  // as the touch pedal would
  runFrames(1);
  EXPECT_EQ(hub.ETCAccel, 1.0f);
}

// Notes the placements asked for, with the host's name for the end-of-level one.
class NotedPlacements final : public AdPlacements {
 public:
  void startGame(World&, Continuation next) override {
    asked.push_back("start");
    if (next) next();
  }
  void endGame(Component& host, Continuation) override { asked.push_back("end, hosted by " + host.node().name()); }
  void pause(World&) override { asked.push_back("pause"); }
  void newScene(World&) override { asked.push_back("new scene"); }
  std::vector<std::string> asked;
};

TEST_F(LevelHelpers, TheScreensAskForTheirPlacementsAsTheyComeAndGo) {
  NotedPlacements placements;
  setAdPlacements(&placements);
  start(R"([{"name": "First", "components": [{"type": "Journaled"}]},
    {"name": "End Screen", "active": false, "components": [{"type": "Ad", "adType": "EndGame"}, {"type": "EndGame"}]},
    {"name": "Pause Screen", "active": false, "components": [{"type": "Ad", "adType": "Pause"}]},
    {"name": "Popup", "active": false, "components": [{"type": "Ad"}]}])");
  EXPECT_TRUE(placements.asked.empty());
  for (std::size_t i = 1; i <= 3; ++i) engine().scene().root(i).setActive(true);
  engine().scene().root(1).setActive(false);  // the end screen goes away
  engine().scene().root(1).setActive(true);
  EXPECT_THAT(placements.asked, ElementsAre("end, hosted by End Screen", "pause", "new scene", "end, hosted by First",
                                            "end, hosted by End Screen"));
  placements.asked.clear();
  engine().scenes().load("Two");  // torn down with its scene: no placement
  runFrames(1);
  EXPECT_TRUE(placements.asked.empty());
  setAdPlacements(nullptr);
}

}  // namespace
}  // namespace airtime
