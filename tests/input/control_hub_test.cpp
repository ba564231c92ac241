// What every control hub class does: publishing into its own set, frame time, the physics step following the
// time scale, restarting the scene, returning a fallen vehicle and creating the first one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "camera/camera_script2.h"
#include "game_components.h"
#include "input/control_script.h"
#include "input/control_script1.h"
#include "input/control_script2.h"
#include "platform/math_expect.h"
#include "platform/physics.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// One row per hub class, so a test can run the same steps on all of them. The published function
// returns the static set belonging to that class, addTo hands the new component back as its base,
// and spawns tells whether the class creates a vehicle from its template.
struct HubClass {
  const char* name;
  ControlValues& (*published)();
  ControlHub& (*addTo)(Node&);
  bool spawns;
};

// The names must equal the component type names in scene files, because playLevel writes them into
// the level's JSON and findHub looks them up.
const HubClass kHubClasses[] = {
    {"ControlScript", []() -> ControlValues& { return ControlScript::shared; },
     [](Node& n) -> ControlHub& { return n.addComponent<ControlScript>(); }, true},
    {"ControlScript1", []() -> ControlValues& { return ControlScript1::shared; },
     [](Node& n) -> ControlHub& { return n.addComponent<ControlScript1>(); }, true},
    {"ControlScript2", []() -> ControlValues& { return ControlScript2::shared; },
     [](Node& n) -> ControlHub& { return n.addComponent<ControlScript2>(); }, false},
};

// Returns a reference into the table, not a copy; markOtherSets and expectOtherSetsUntouched
// recognise the hub by its address. An unknown name throws, so a typo in a test's case fails that
// test.
const HubClass& findHub(std::string_view name) {
  for (const HubClass& c : kHubClasses)
    if (c.name == name) return c;
  throw std::invalid_argument(std::string(name));
}

// Must differ from the fixedDelta and delta values the cases expect, or a stray write could pass
// unnoticed.
constexpr float kSentinel = 7.0f;

// Marks the sets of the other hub classes, to see that a hub writes its own set only.
void markOtherSets(const HubClass& hub) {
  // The published sets are static and outlive an engine restart, so values from earlier cases stay
  // in them until they are overwritten here.
  for (const HubClass& c : kHubClasses)
    if (&c != &hub) c.published().fixedDelta = c.published().delta = kSentinel;
}
// Meaningful only after markOtherSets has run and before anything else writes the sets.
// SCOPED_TRACE names the set that was touched.
void expectOtherSetsUntouched(const HubClass& hub) {
  for (const HubClass& c : kHubClasses) {
    if (&c == &hub) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.published().fixedDelta, kSentinel);
    EXPECT_EQ(c.published().delta, kSentinel);
  }
}

using test::expectNear;

// Scene 0 is an empty menu, scene 1 the level a test writes; the level is what gets restarted.
class ControlHubs : public EngineTest {
 protected:
  // The order of the scenes in build.json gives their indices, so load(1) picks the level. The
  // file scenes/level.json is not written here; a test has to write it before loading.
  void SetUp() override {
    writeAsset("scenes/menu.json", R"({"nodes": []})");
    writeAsset("templates/car.json", R"({"template": "Test Car", "root": {"name": "Test Car", "components": [
                                          {"type": "RigidBody", "mass": 800}, {"type": "BoxCollider"}]}})");
    writeAsset("build.json", R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"},
                                            {"name": "Level", "file": "scenes/level.json"}]})");
  }

  // A new engine: its first frame at 60 frames a second is shorter than a physics step, so nothing but the
  // hooks moves anything then.
  void restartEngine() { engine_.reset(); }

  // On a new engine, a level with a camera carrying the follow camera and a hub of that class with those extra
  // fields, loaded and run for its first frame.
  void playLevel(const HubClass& hub, const std::string& hubFields = "") {
    // The extra fields are pasted into the hub's JSON object after the vehicle list, so a
    // non-empty hubFields has to start with a comma.
    restartEngine();
    writeAsset("scenes/level.json", R"({"nodes": [
        {"id": "cam", "name": "Main Camera", "components": [{"type": "CameraScript2"}]},
        {"name": "Hub", "components": [{"type": ")" + std::string(hub.name) +
                                        R"(", "mainCam": "cam", "vehicles": ["@templates/car.json"])" +
                                        hubFields + "}]}]}");
    // The registry belongs to the engine, so after a restart the component types are registered
    // again, and before the load that has to create them by name.
    registerGameComponents(engine().registry());
    engine().scenes().load(1);
    runFrames(1);
    // A failed ASSERT leaves this helper but not the calling test; the scene error in the message
    // tells why the hub is not there.
    ASSERT_NE(hubNode(), nullptr) << engine().scenes().lastError();
  }

  // Looks the node up afresh on each call, so after a reload it finds the new scene's hub. hub()
  // dereferences the result unchecked; a test that loads its own level asserts hubNode() first.
  Node* hubNode() { return world().findByName("Hub"); }
  ControlHub& hub() { return *hubNode()->getComponent<ControlHub>(); }
  // A hub of that class on a new engine, with a vehicle standing in the scene so it has nothing to create.
  ControlHub& addStandingHub(const HubClass& hub) {
    // The vehicle is assigned before the first frame runs, in time for the hub's start. The
    // returned reference belongs to the current engine and must not be used after the next
    // restartEngine().
    restartEngine();
    ControlHub& added = hub.addTo(world().createNode("Hub"));
    added.newVehicle = &world().createNode("Car");
    return added;
  }
  // Works only for levels from playLevel, which name the node "Main Camera" and give it a
  // CameraScript2.
  CameraScript2& camera() { return *world().findByName("Main Camera")->getComponent<CameraScript2>(); }

  // Counts vehicles by their bodies: the test car template carries exactly one RigidBody, so two
  // cars would give 2. The comparison with nullptr adds 1 or 0.
  int liveBodies() {
    int count = 0;
    world().forEachLiveComponent([&count](Component& c) {
      count += dynamic_cast<RigidBody*>(&c) != nullptr;
      return true;
    });
    return count;
  }
};

// Pairs a field name in the scene file with the member it is published to. The pointer to member
// lets one loop check all the names on whichever set is under test.
TEST_F(ControlHubs, StartPublishesEveryNameAndSettingIntoTheClassesOwnSet) {
  struct Name {
    const char* field;
    std::string ControlValues::*published;
  } names[] = {
      {"accelAxis", &ControlValues::accelAxisStatic},
      {"gasAxis", &ControlValues::gasAxisStatic},
      {"brakeAxis", &ControlValues::brakeAxisStatic},
      {"steerAxis", &ControlValues::steerAxisStatic},
      {"flipAxis", &ControlValues::flipAxisStatic},
      {"rollAxis", &ControlValues::rollAxisStatic},
      {"boostButton", &ControlValues::boostButtonStatic},
      {"ebrakeButton", &ControlValues::ebrakeButtonStatic},
      {"upShiftButton", &ControlValues::upShiftButtonStatic},
      {"downShiftButton", &ControlValues::downShiftButtonStatic},
      {"camAxisX", &ControlValues::camAxisXStatic},
      {"camAxisY", &ControlValues::camAxisYStatic},
      {"changeCamModeButton", &ControlValues::changeCamModeButtonStatic},
      {"changeCamPosButton", &ControlValues::changeCamPosButtonStatic},
      {"lookBackButton", &ControlValues::lookBackButtonStatic},
      {"resetButton", &ControlValues::resetButtonStatic},
      {"respawnButton", &ControlValues::respawnButtonStatic},
      {"restartButton", &ControlValues::restartButtonStatic},
  };
  // The tire mark object reuses the id "cam", so the reference resolves to a node that the test
  // can find again by name.
  std::string fields = R"(, "spawnPointSet": [1, 2, 3], "spawnRotation": [0, 0, -1], "useMetricUnits": true,
                           "tireMarkObject": "cam", "tireMarkLengthSet": 50, "tireMarkQualitySet": 4,
                           "tireMarkTimeSet": 2000,
                           "hudBoostMaterials": ["@materials/plain.material.json", "@materials/chain.material.json"])";
  // Two materials with different colours show that the list arrives in its order. The files must
  // exist before playLevel loads the level that refers to them.
  writeAsset("materials/plain.material.json", R"({"colors": {"_Color": [1, 0, 0, 1]}})");
  writeAsset("materials/chain.material.json", R"({"colors": {"_Color": [0, 0, 1, 1]}})");
  // Each name gets its own value, such as "my gasAxis", so two fields published into each other's
  // place would fail.
  for (const Name& n : names) fields += std::string(", \"") + n.field + "\": \"my " + n.field + "\"";

  for (const HubClass& hubClass : kHubClasses) {
    SCOPED_TRACE(hubClass.name);
    // Marks all three sets, the tested one too, because the previous round has written to one of
    // them. After the load only the tested set may have lost the mark.
    for (const HubClass& c : kHubClasses) c.published().accelAxisStatic = "untouched";
    playLevel(hubClass, fields);
    const ControlValues& out = hubClass.published();
    for (const Name& n : names) EXPECT_EQ(out.*n.published, std::string("my ") + n.field);
    EXPECT_EQ(out.spawnPoint, (Vector3{1, 2, 3}));
    EXPECT_EQ(out.spawnRot, (Vector3{0, 0, -1}));
    EXPECT_EQ(out.cam.get(), world().findByName("Main Camera"));
    EXPECT_EQ(out.tireMark.get(), world().findByName("Main Camera"));
    // ControlScript2 drives in imperial units whatever its field says.
    EXPECT_EQ(out.metricUnits, hubClass.name != std::string_view("ControlScript2"));
    EXPECT_EQ(out.tireMarkLength, 50);
    EXPECT_EQ(out.tireMarkQuality, 4);
    EXPECT_EQ(out.tireMarkTime, 2000);
    ASSERT_EQ(out.boostMaterials.size(), 2u);
    EXPECT_EQ(out.boostMaterials[0]->path(), "materials/plain.material.json");
    EXPECT_EQ(out.boostMaterials[1]->color(), (Color{0, 0, 1, 1}));
    for (const HubClass& c : kHubClasses) {
      if (&c != &hubClass) {
        EXPECT_EQ(c.published().accelAxisStatic, "untouched") << c.name;
      }
    }
  }
}

// The level gives no names here, so these are the defaults of the component's own fields.
TEST_F(ControlHubs, DefaultNamesArePublishedAsTheyAre) {
  playLevel(findHub("ControlScript"));
  const ControlValues& out = ControlScript::shared;
  EXPECT_EQ(out.accelAxisStatic, "Accel");
  EXPECT_EQ(out.steerAxisStatic, "Horizontal");
  EXPECT_EQ(out.changeCamModeButtonStatic, "Camera Mode");
  EXPECT_EQ(out.lookBackButtonStatic, "Fire2");
  EXPECT_EQ(out.restartButtonStatic, "Restart");
}

TEST_F(ControlHubs, FrameTimeIsPublishedInScaledMillisecondsAndOnceMoreScaledAsDelta) {
  struct {
    float timeScale;
    double fps;
    float delta, frameDelta;
  } cases[] = {
      {1.0f, 60.0, 16.6667f, 16.6667f},
      {0.5f, 60.0, 4.16667f, 8.33333f},  // the frame time is already halved
      {0.2f, 50.0, 0.8f, 4.0f},
      {0.0f, 60.0, 0.0f, 0.0f},
  };
  for (const HubClass& hubClass : kHubClasses) {
    // One hub serves all the time scales of its class; the scale is set before the frame because
    // the values are published during it.
    addStandingHub(hubClass);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(hubClass.name) + " at time scale " + std::to_string(c.timeScale));
      markOtherSets(hubClass);
      world().time().setTimeScale(c.timeScale);
      runFrames(1, c.fps);
      EXPECT_NEAR(hubClass.published().delta, c.delta, 1e-3f);
      EXPECT_NEAR(hubClass.published().frameDelta, c.frameDelta, 1e-3f);
      expectOtherSetsUntouched(hubClass);
    }
  }
}

// The step is 0.01 s × the time scale, and fixedDelta is that step × 100: at scale 0.5 the step is
// 0.005 s and fixedDelta 0.5.
TEST_F(ControlHubs, PhysicsStepFollowsTheTimeScaleFromTheNextGuiPass) {
  struct {
    const char* hub;
    float timeScale;
    float fixedStep;   // seconds, set by the GUI pass
    float fixedDelta;  // published on the step after
  } cases[] = {
      {"ControlScript", 1.0f, 0.01f, 1.0f},
      {"ControlScript", 0.5f, 0.005f, 0.5f},
      {"ControlScript1", 0.5f, 0.005f, 0.5f},
      {"ControlScript2", 0.2f, 0.002f, 0.2f},
      {"ControlScript1", 2.0f, 0.02f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hub) + " at time scale " + std::to_string(c.timeScale));
    const HubClass& hubClass = findHub(c.hub);
    addStandingHub(hubClass);
    // Three frames with separate jobs: this one starts the hub at the normal scale, the next one's
    // GUI pass sets the new step length, and the third runs physics with that step, which
    // publishes fixedDelta. Checking fixedDelta a frame earlier could still see the old step.
    runFrames(1);
    markOtherSets(hubClass);
    world().time().setTimeScale(c.timeScale);
    runFrames(1);
    EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), c.fixedStep);
    runFrames(1);
    EXPECT_FLOAT_EQ(hubClass.published().fixedDelta, c.fixedDelta);
    expectOtherSetsUntouched(hubClass);
  }
}

// The same button can restart under one hub class and do nothing under another, so the cases pair
// a class with a button.
TEST_F(ControlHubs, RestartButtonsReloadTheActiveSceneAtTimeScaleOne) {
  struct {
    const char* hub;
    const char* pressed;
    bool restarts;
  } cases[] = {
      {"ControlScript", "Restart", true},
      {"ControlScript", "Menu Restart", true},  // its second restart button, the reset field
      {"ControlScript", "Reset", false},        // the vehicle's upright reset
      {"ControlScript1", "Restart", true},
      {"ControlScript1", "Menu Restart", false},
      {"ControlScript2", "Restart", true},
      {"ControlScript2", "Menu Restart", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hub) + " pressing " + c.pressed);
    const HubClass& hubClass = findHub(c.hub);
    // Only ControlScript is given the reset field, so for the other two classes "Menu Restart" is
    // a button that no field names.
    playLevel(hubClass, hubClass.name == std::string_view("ControlScript") ? R"(, "reset": "Menu Restart")" : "");
    // The reference turns false once its node is destroyed. That tells the old hub from the
    // reloaded one, which has the same name.
    Ref<Node> firstHub = hubNode();
    // Slow motion makes the return to time scale 1 visible; without a restart the 0.2 must stay.
    world().time().setTimeScale(0.2f);

    // The button is not released again in this case, which the check at the end for a held button
    // relies on.
    engine().input().setButton(c.pressed, true);
    runFrames(1);
    // The time scale changes in the frame of the press, one frame before the scene is replaced.
    EXPECT_FLOAT_EQ(world().time().timeScale(), c.restarts ? 1.0f : 0.2f);
    EXPECT_TRUE(firstHub);  // the reload waits for the next frame
    runFrames(1);
    EXPECT_EQ(!firstHub, c.restarts);
    EXPECT_EQ(engine().scenes().activeIndex(), 1);
    ASSERT_NE(hubNode(), nullptr);

    // Held down, the button is not pressed again: the new scene stays.
    Ref<Node> secondHub = hubNode();
    runFrames(3);
    EXPECT_TRUE(secondHub);
  }
}

// The spawn rotation is a heading vector, not angles, and its length does not matter: {2, 0, 0}
// gives a car facing {1, 0, 0} and standing upright.
TEST_F(ControlHubs, FirstFrameCreatesTheVehicleAtTheSpawnPointAndTheCameraFollowsIt) {
  for (const HubClass& hubClass : kHubClasses) {
    SCOPED_TRACE(hubClass.name);
    playLevel(hubClass, R"(, "spawnPointSet": [3, 12, -4], "spawnRotation": [2, 0, 0])");
    Node* car = hub().newVehicle.get();
    // For a class that does not spawn, newVehicle is the list entry itself, so the world holds no
    // body and the follow camera has no target.
    if (!hubClass.spawns) {
      // It drives the first entry of its list as it is, and creates nothing.
      EXPECT_EQ(car, hub().vehicles.front().get());
      EXPECT_EQ(liveBodies(), 0);
      EXPECT_FALSE(camera().target);
      continue;
    }
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Test Car");
    expectNear(car->position(), {3, 12, -4});
    expectNear(car->forward(), {1, 0, 0});
    expectNear(car->up(), {0, 1, 0});
    EXPECT_EQ(camera().target.get(), car);

    // Half a second more must neither replace the vehicle nor add a second one.
    runFrames(30);
    EXPECT_EQ(hub().newVehicle.get(), car);
    EXPECT_EQ(liveBodies(), 1);
  }
}

// The camera node carries no CameraScript2 here, so there is no target to set; the vehicle must be
// created all the same.
TEST_F(ControlHubs, CameraWithoutTheFollowCameraStillGetsItsVehicle) {
  restartEngine();
  writeAsset("scenes/level.json", R"({"nodes": [{"id": "cam", "name": "Plain Camera"},
      {"name": "Hub", "components": [{"type": "ControlScript", "mainCam": "cam",
                                      "vehicles": ["@templates/car.json"]}]}]})");
  registerGameComponents(engine().registry());
  engine().scenes().load(1);
  runFrames(2);
  ASSERT_NE(hubNode(), nullptr);
  EXPECT_NE(hub().newVehicle.get(), nullptr);
  EXPECT_EQ(liveBodies(), 1);
}

// The hub has neither a standing vehicle nor a list entry. Ten frames show that the error is
// logged a single time and not once a frame.
TEST_F(ControlHubs, MissingVehicleAndTemplateIsReportedOnceAndNothingIsCreated) {
  struct {
    const char* hub;
    int errors;
  } cases[] = {{"ControlScript", 1}, {"ControlScript1", 1}, {"ControlScript2", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hub);
    restartEngine();
    // The capture starts before the hub exists, so an error from its first frame is counted. Each
    // case has its own capture and starts from zero.
    LogCapture log;
    ControlHub& hub = findHub(c.hub).addTo(world().createNode("Hub"));
    runFrames(10);
    EXPECT_EQ(log.messages(LogLevel::Error).size(), static_cast<std::size_t>(c.errors));
    EXPECT_FALSE(hub.newVehicle);
  }
}

// The Vehicle Test scene's touch hub publishes and takes the controls; the debug vehicle menu makes the vehicle.
TEST_F(ControlHubs, AHubThatSpawnsNoVehicleCreatesNoneAndReportsNothing) {
  // The list does hold a usable template, so it is the spawnVehicle field alone that keeps the
  // vehicle away. Unlike a missing template, this is a valid setup and logs no error.
  restartEngine();
  writeAsset("scenes/level.json", R"({"nodes": [{"id": "cam", "name": "Plain Camera"},
      {"name": "Hub", "components": [{"type": "ControlScript", "mainCam": "cam", "spawnVehicle": false,
                                      "vehicles": ["@templates/car.json"]}]}]})");
  registerGameComponents(engine().registry());
  LogCapture log;
  // The capture above is already running, so errors logged during the load would fail the test
  // too.
  engine().scenes().load(1);
  runFrames(10);
  ASSERT_NE(hubNode(), nullptr);
  EXPECT_FALSE(hub().newVehicle);
  EXPECT_EQ(liveBodies(), 0);
  EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}

// The hub compares strictly, so a car exactly at the limit stays where it is. The limit is the
// hub's own field: with -50 a car at -60 is returned, although -300 would have let it fall on.
TEST_F(ControlHubs, VehicleBelowTheFallLimitIsPutBackAtTheSpawnPointAtRest) {
  struct {
    float fallLimit;
    float height;
    bool hasBody;
    bool putBack;
  } cases[] = {
      {-300.0f, -300.0f, true, false},  // strictly below only
      {-300.0f, -300.01f, true, true},
      {-300.0f, -5000.0f, true, true},
      {-300.0f, 20.0f, true, false},
      {-50.0f, -60.0f, true, true},
      {-300.0f, -400.0f, false, false},  // no body to move
  };
  const Vector3 spawnPoint{2, 9, -3};
  const Vector3 spawnHeading{0, 0, -1};
  for (const HubClass& hubClass : kHubClasses) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(hubClass.name) + " at height " + std::to_string(c.height));
      restartEngine();
      Node& car = world().createNode("Car");
      car.setPosition({5, 50, 5});
      RigidBody* body = nullptr;
      if (c.hasBody) {
        car.addComponent<BoxCollider>();
        body = &car.addComponent<RigidBody>();
        // Without gravity, and with velocities that are not zero, a change in the body's motion
        // can only come from the hub bringing it to rest.
        body->setUseGravity(false);
        body->setVelocity({4, 0, 3});
        body->setAngularVelocity({0, 2, 0});
      }
      ControlHub& hub = hubClass.addTo(world().createNode("Hub"));
      // These fields are set before the first frame because the hub's start reads them.
      hub.fallLimit = c.fallLimit;
      hub.spawnPointSet = spawnPoint;
      hub.spawnRotation = spawnHeading;
      hub.newVehicle = &car;
      hub.vehicles = {&car};  // ControlScript2 takes its vehicle from the list at start
      world().time().setTimeScale(0.0f);  // time stands still: no physics step moves the car, only the hub
      runFrames(1);                       // start publishes the respawn point and heading

      // The return goes to the published point, not to what the fields say later.
      hub.spawnPointSet = {-99, -99, -99};
      hub.spawnRotation = {1, 0, 0};
      // The car drops below the limit only after the hub has started, so the next frame's check
      // works with the published spawn point.
      car.setPosition({5, c.height, 5});
      runFrames(1);
      // The cases that are put back all have a body, so body is not null in this branch; the other
      // branch has to test it.
      if (c.putBack) {
        expectNear(car.position(), spawnPoint);
        expectNear(car.forward(), spawnHeading);
        expectNear(car.up(), Vector3::up());
        EXPECT_EQ(body->velocity(), Vector3::zero());
        EXPECT_EQ(body->angularVelocity(), Vector3::zero());
      } else {
        EXPECT_EQ(car.position(), (Vector3{5, c.height, 5}));
        if (body) {
          // A car that is not put back keeps its speed as well as its place.
          EXPECT_EQ(body->velocity(), (Vector3{4, 0, 3}));
        }
      }
      // The fallen vehicle is moved, not replaced: the hub still holds the same node.
      EXPECT_EQ(hub.newVehicle.get(), &car);
    }
  }
}

}  // namespace
}  // namespace airtime
