// Camera switch volumes: a volume takes the view only while the chase camera is off and no other volume holds
// it, gives it back in the first frame the chase camera is on again, and the process-wide flag that some
// volume holds the view survives a scene load.
#include <gmock/gmock.h>

#include "flow/flow_rules.h"
#include "flow/show.h"
#include "game_components.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

TEST(ShowRule, TheViewIsTakenOnlyWhenNothingElseHoldsIt) {
  struct {
    bool mainOn, open, anyOpen, platformMainOn;
    ShowAction action;
  } cases[] = {
      {true, true, true, false, ShowAction::GiveBack},    // the chase camera came back
      {true, false, false, false, ShowAction::Keep},      // the chase camera has it
      {false, false, true, false, ShowAction::Keep},      // another volume has it
      {false, true, true, false, ShowAction::Keep},       // this one has it already
      {false, false, false, true, ShowAction::Keep},      // some other main camera is on
      {false, false, false, false, ShowAction::Take},
  };
  for (const auto& c : cases)
    EXPECT_EQ(showAction(c.mainOn, c.open, c.anyOpen, c.platformMainOn), c.action)
        << c.mainOn << c.open << c.anyOpen << c.platformMainOn;
}

// A level with a chase camera, an untagged overlay camera (a HUD's) and show volumes; the volumes' trigger
// forwarders are raised as a car's entry would raise them.
std::string levelWithVolumes(std::initializer_list<const char*> volumes) {
  std::string nodes = R"([
    {"id": "chase", "name": "Chase Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Overlay Camera", "components": [{"type": "Camera", "depth": 1, "clearFlags": "Depth"}]})";
  for (const char* v : volumes) {
    std::string name(v);
    nodes += R"(, {"name": ")" + name + R"(", "components": [
      {"type": "BoxCollider", "isTrigger": true}, {"type": "TriggerEnterForwarder"}, {"type": "TriggerExitForwarder"},
      {"type": "Show", "mainCamera": "chase", "camera": ")" + name + R"( cam"}],
      "children": [{"id": ")" + name + R"( cam", "name": ")" + name + R"( Camera", "active": false,
                    "components": [{"type": "Camera", "enabled": false}]}]})";
  }
  return R"({"nodes": )" + nodes + "]}";
}

class ShowVolumes : public EngineTest {
 protected:
  void SetUp() override {
    Show::isOpen = false;
    writeAsset("scenes/a.json", levelWithVolumes({"First", "Second"}));
    writeAsset("scenes/b.json", levelWithVolumes({"Third"}));
    writeAsset("build.json", R"({"scenes": [{"name": "A", "file": "scenes/a.json"}, {"name": "B", "file": "scenes/b.json"}]})");
    registerGameComponents(engine().registry());
    load("A");
  }
  void TearDown() override { Show::isOpen = false; }

  void load(const char* scene) {
    engine().scenes().load(scene);
    runFrames(1);
  }
  Show& volume(const std::string& name) { return *world().findByName(name)->getComponent<Show>(); }
  void enter(const std::string& name) {
    Node& v = *world().findByName(name);
    v.getComponent<TriggerEnterForwarder>()->handlers.raise(*v.getComponent<BoxCollider>());
  }
  void exit(const std::string& name) {
    Node& v = *world().findByName(name);
    v.getComponent<TriggerExitForwarder>()->handlers.raise(*v.getComponent<BoxCollider>());
  }
  Camera& chase() { return *world().findByName("Chase Camera")->getComponent<Camera>(); }
  // The volume's show camera is on: its object active and the camera enabled.
  bool showing(const std::string& name) {
    Show& s = volume(name);
    return s.camera && s.camera->node().activeSelf() && s.camera->enabled();
  }
};

TEST_F(ShowVolumes, TwoVolumesOneViewAndTheViewHandedBackWhenTheChaseCameraReturns) {
  enter("First");
  EXPECT_FALSE(showing("First"));  // the chase camera has the view
  chase().setEnabled(false);       // as the level's state machine does
  enter("First");
  EXPECT_TRUE(showing("First"));
  EXPECT_TRUE(volume("First").open);
  EXPECT_TRUE(Show::isOpen);
  enter("Second");  // the first holds the view: nothing changes
  exit("First");
  EXPECT_FALSE(showing("Second"));
  EXPECT_FALSE(volume("Second").open);
  EXPECT_TRUE(showing("First"));

  chase().setEnabled(true);
  runFrames(1);  // no trigger event: the first frame with the chase camera on gives the view back
  EXPECT_FALSE(showing("First"));
  EXPECT_FALSE(volume("First").open);
  EXPECT_FALSE(Show::isOpen);
  chase().setEnabled(false);
  enter("Second");
  EXPECT_TRUE(showing("Second"));
}

TEST_F(ShowVolumes, AShowCameraStillOnWhenTheSceneIsLeftKeepsTheNextScenesVolumesShut) {
  chase().setEnabled(false);
  enter("First");
  ASSERT_TRUE(Show::isOpen);
  load("B");
  EXPECT_TRUE(Show::isOpen);
  chase().setEnabled(false);
  enter("Third");
  EXPECT_FALSE(showing("Third"));
}

}  // namespace
}  // namespace airtime
