// The level-load step: menus (names beginning with a capital "M") load at once, other scenes through the
// start-of-level ad placement; the loaded event is sent in the frame the step is entered whether or not the
// load waits; a name not in the build sends the failure event and loads nothing; the log lines name the kind of
// load.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "ads/ad_placements.h"
#include "flow/load_level.h"
#include "game_components.h"
#include "platform/state_machine.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;

// Keeps the continuations it is given, as a placement whose reward box is still showing does.
class HeldPlacements final : public AdPlacements {
 public:
  void startGame(World&, Continuation next) override { held.push_back(std::move(next)); }
  void endGame(Component&, Continuation next) override {
    if (next) next();
  }
  void pause(World&) override {}
  void newScene(World&) override {}
  std::vector<Continuation> held;
};

class LoadLevelStep : public EngineTest {
 protected:
  void SetUp() override {
    for (const char* name : {"here", "menu", "Menu", "level", "extra"})
      writeAsset(std::string("scenes/") + name + ".json",
                 std::string(R"({"nodes": [{"name": "In )") + name + R"("}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Here", "file": "scenes/here.json"},
      {"name": "Menu Two", "file": "scenes/Menu.json"}, {"name": "menu two", "file": "scenes/menu.json"},
      {"name": "Level", "file": "scenes/level.json"}, {"name": "Extra", "file": "scenes/extra.json"}]})");
    setAdPlacements(&placements_);
  }
  void TearDown() override { setAdPlacements(nullptr); }

  // A machine on the node "Loader" whose state "Load" holds one LoadLevel step with `fields`; "Loaded" and
  // "Failed" are the states its events lead to.
  StateMachine& loader(const std::string& fields) {
    registerGameComponents(engine().registry());
    writeAsset("scenes/here.json", R"({"nodes": [{"name": "Top", "children": [{"name": "Loader", "components": [
      {"type": "StateMachine", "states": [
        {"name": "Idle", "transitions": [{"event": "Go", "to": "Load"}]},
        {"name": "Load", "steps": [{"type": "LoadLevel", )" + fields + R"(}],
         "transitions": [{"event": "Loaded", "to": "Loaded"}, {"event": "Failed", "to": "Failed"}]},
        {"name": "Loaded"}, {"name": "Failed"}]}]}]}]})");
    engine().scenes().load("Here");
    runFrames(1);
    return *world().findByName("Loader")->getComponent<StateMachine>();
  }

  HeldPlacements placements_;
};

TEST_F(LoadLevelStep, MenusLoadAtOnceAndOtherScenesThroughTheStartOfLevelPlacement) {
  struct {
    const char* scene;
    bool throughTheAd;
  } cases[] = {{"Menu Two", false}, {"menu two", true}, {"Level", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    placements_.held.clear();
    StateMachine& machine = loader(std::string(R"("levelName": ")") + c.scene + R"(", "loadedEvent": "Loaded")");
    long long frame = engine().time().frameCount();
    machine.sendEvent("Go");
    // The loaded event comes in the frame the step is entered, before the load itself.
    EXPECT_EQ(machine.currentState(), "Loaded");
    EXPECT_EQ(engine().time().frameCount(), frame);
    EXPECT_EQ(engine().scenes().activeName(), "Here");
    ASSERT_EQ(placements_.held.size(), c.throughTheAd ? 1u : 0u);
    runFrames(2);
    EXPECT_EQ(engine().scenes().activeName(), c.throughTheAd ? "Here" : c.scene);  // the reward box still shows
    if (c.throughTheAd) {
      placements_.held.front()();  // the box closes
      runFrames(1);
      EXPECT_EQ(engine().scenes().activeName(), c.scene);
    }
  }
}

TEST_F(LoadLevelStep, ANameNotInTheBuildSendsTheFailureEventAndLoadsNothing) {
  LogCapture log;
  StateMachine& machine =
      loader(R"("levelName": "Atlantis", "loadedEvent": "Loaded", "failedEvent": "Failed")");
  machine.sendEvent("Go");
  EXPECT_EQ(machine.currentState(), "Failed");
  EXPECT_TRUE(placements_.held.empty());
  runFrames(2);
  EXPECT_EQ(engine().scenes().activeName(), "Here");
  EXPECT_TRUE(log.messages(LogLevel::Info).empty());  // no "LOAD COMPLETE"
}

TEST_F(LoadLevelStep, EachKindOfLoadLogsItsLineAndLoadsThatWay) {
  setAdPlacements(nullptr);  // the ad manager, shielded with no geo-IP service: the continuation runs at once
  struct {
    const char* fields;
    const char* line;
    bool replaces;
  } cases[] = {
      {R"("levelName": "Extra")", "LoadLevel: Extra", true},
      {R"("levelName": "Extra", "additive": true)", "LoadLevelAdditive: Extra", false},
      {R"("levelName": "Extra", "async": true)", "LoadLevelAsync: Extra", true},
      {R"("levelName": "Extra", "additive": true, "async": true)", "LoadLevelAdditiveAsyc: Extra", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StateMachine& machine = loader(c.fields);
    LogCapture log;
    machine.sendEvent("Go");
    // The ad bridge may say first how it started.
    std::vector<std::string> lines = log.messages(LogLevel::Info);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(lines.end() - 2, lines.end()), ElementsAre(c.line, "LOAD COMPLETE"));
    auto* step = static_cast<LoadLevel*>(machine.states[1].steps[0].get());
    bool async = std::string(c.fields).find("async") != std::string::npos;
    EXPECT_EQ(step->pendingLoad != nullptr, async);
    // A background load is read on another thread: a millisecond a frame, five seconds at the most.
    for (int frame = 0; frame < 5000 && world().findByName("In extra") == nullptr; ++frame) {
      runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(world().findByName("In extra"), nullptr);
    EXPECT_EQ(world().findByName("Loader") == nullptr, c.replaces);
    engine_.reset();
  }
}

TEST_F(LoadLevelStep, KeepingTheOwnerKeepsTheTopObjectOfTheMachinesNode) {
  setAdPlacements(nullptr);
  StateMachine& machine = loader(R"("levelName": "Extra", "dontDestroyOnLoad": true)");
  machine.sendEvent("Go");
  runFrames(1);
  EXPECT_NE(world().findByName("In extra"), nullptr);
  EXPECT_NE(world().findByName("Top"), nullptr);
  EXPECT_NE(world().findByName("Loader"), nullptr);
}

}  // namespace
}  // namespace airtime
