// The touch-control hubs' merging: touch values, the smoothed and dead-zoned tilt, the touch-pack stick.
#include <gtest/gtest.h>

#include <string>

#include "input/control_script.h"
#include "input/control_script2.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Each test puts a hub on a bare node, writes its public input fields as touch controls would,
// runs a frame and reads the merged result from the hub class's static shared set. ControlScript
// and ControlScript2 publish into separate sets, which the last test checks by running both in one
// world. No scene file is loaded, so addHub() supplies the vehicle itself.
class TouchHubs : public EngineTest {
 protected:
  // A hub with a vehicle standing in the scene, so it has nothing to create.
  template <class Hub>
  Hub& addHub() {
    Hub& hub = world().createNode("Hub").addComponent<Hub>();
    hub.newVehicle = &world().createNode("Car");
    return hub;
  }
};

TEST_F(TouchHubs, TiltIsSmoothedByDeltaThenDeadZoned) {
  struct {
    const char* what;
    float timeScale;
    double fps;
    float deadzone;
    float before, raw;  // accelerometerInputActual before the frame, accelerometerInput
    float after;        // accelerometerInputActual after it
    float analogX;      // with leanInput (0.25, 0), flip sensitivity 2, inverted
  } cases[] = {
      {"inside the dead zone", 1.0f, 60.0, 0.15f, 0.0f, 0.1f, 0.0f, 0.25f},
      {"follows at once at normal speed", 1.0f, 60.0, 0.15f, 0.0f, 0.6f, 0.6f, -1.2f},
      {"raw value clamped", 1.0f, 60.0, 0.15f, 0.0f, -3.0f, -1.0f, 2.0f},
      {"delta of exactly 10", 1.0f, 100.0, 0.15f, 0.0f, 1.0f, 1.0f, -2.0f},
      {"delta of 5 goes half way", 1.0f, 200.0, 0.15f, 0.0f, 1.0f, 0.5f, -1.0f},
      {"half speed moves 42 percent", 0.5f, 60.0, 0.15f, 0.0f, 1.0f, 0.416667f, -0.833333f},
      {"half speed from half way", 0.5f, 60.0, 0.15f, 0.5f, 1.0f, 0.708333f, -1.416667f},
      {"dead zone after the blend", 0.5f, 60.0, 0.15f, 0.0f, 0.3f, 0.0f, 0.25f},
      {"released tilt", 1.0f, 60.0, 0.15f, 0.5f, 0.0f, 0.0f, 0.25f},
      {"at the edge of the dead zone", 1.0f, 60.0, 0.15f, 0.0f, 0.15f, 0.15f, 0.25f},
      {"no dead zone, weaker than the stick", 1.0f, 60.0, 0.0f, 0.0f, 0.1f, 0.1f, 0.25f},
  };
  ControlScript& hub = addHub<ControlScript>();
  // Tilt replaces this lean only when its own size is above 0.25, compared before the sensitivity
  // is applied: 0.15 loses although 0.15 * 2 = 0.3, and 0.6 wins and gives 0.6 * -2 = -1.2.
  hub.leanInput = {0.25f, 0.0f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world().time().setTimeScale(c.timeScale);
    hub.accelerometerDeadzone = c.deadzone;
    // The smoothed value carries over from frame to frame, so each case has to set its own
    // starting point.
    hub.accelerometerInputActual = c.before;
    hub.accelerometerInput = c.raw;
    runFrames(1, c.fps);
    EXPECT_NEAR(hub.accelerometerInputActual, c.after, 1e-4f);
    EXPECT_NEAR(ControlScript::shared.globalAnalog.x, c.analogX, 1e-4f);
    EXPECT_FLOAT_EQ(ControlScript::shared.globalAnalog.y, 0.0f);
  }
}

// Both stick names must be set for the touch axes to be read; otherwise leanInput is the stick.
// Tilt competes for x only, so y comes from the stick or lean in each case. On equal sizes the
// stick wins: lean -0.5 against tilt 0.5 stays -0.5.
TEST_F(TouchHubs, StrongerOfStickAndTiltDrivesAnalogX) {
  struct {
    const char* what;
    Vector2 lean;
    const char* stickX;
    const char* stickY;
    float tilt;  // settled
    float sensitivity;
    bool invert;
    Vector2 analog;
  } cases[] = {
      {"tilt beats lean", {0.3f, 0.8f}, "", "", 0.5f, 2.0f, true, {-1.0f, 0.8f}},
      {"not inverted", {0.3f, 0.8f}, "", "", 0.5f, 2.0f, false, {1.0f, 0.8f}},
      {"stick beats tilt", {0.3f, 0.8f}, "Stick X", "Stick Y", 0.2f, 2.0f, true, {-0.5f, 0.4f}},
      {"tilt beats stick", {0.3f, 0.8f}, "Stick X", "Stick Y", 0.6f, 2.0f, true, {-1.2f, 0.4f}},
      {"one stick name is not a stick", {0.3f, 0.8f}, "Stick X", "", 0.0f, 2.0f, true, {0.3f, 0.8f}},
      {"equal magnitudes keep the stick", {-0.5f, 0.0f}, "", "", 0.5f, 2.0f, true, {-0.5f, 0.0f}},
      {"tilt to the other side", {0.0f, 0.0f}, "", "", -0.4f, 2.0f, true, {0.8f, 0.0f}},
      {"sensitivity 1, not inverted", {0.1f, 0.0f}, "", "", 0.5f, 1.0f, false, {0.5f, 0.0f}},
  };
  // Set once before the loop, the axes hold their values over the frames of all cases, including
  // those that must ignore them.
  engine().input().setTouchAxis("Stick X", -0.5f);
  engine().input().setTouchAxis("Stick Y", 0.4f);
  ControlScript& hub = addHub<ControlScript>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hub.leanInput = c.lean;
    hub.analogStickX = c.stickX;
    hub.analogStickY = c.stickY;
    // With the raw and the smoothed tilt equal there is nothing left to blend, so one frame gives
    // the settled result.
    hub.accelerometerInput = hub.accelerometerInputActual = c.tilt;
    hub.flipSensitivity = c.sensitivity;
    hub.invertAccelerometer = c.invert;
    runFrames(1);
    EXPECT_NEAR(ControlScript::shared.globalAnalog.x, c.analog.x, 1e-5f);
    EXPECT_NEAR(ControlScript::shared.globalAnalog.y, c.analog.y, 1e-5f);
  }
}

TEST_F(TouchHubs, TouchPedalsArePublishedEveryFrameIntoEachHubsOwnSet) {
  // 9 is a marker that no pedal here produces; if the second hub wrote into ControlScript's set,
  // the check after the loop would find it gone.
  ControlScript::shared.globalAccel = ControlScript::shared.globalBrake = 9.0f;
  ControlScript2& hub2 = addHub<ControlScript2>();
  // The 0 after the 1 matters: a released pedal must overwrite the earlier value and not leave it
  // standing.
  for (float pedal : {1.0f, 0.0f, 0.5f}) {
    SCOPED_TRACE(pedal);
    hub2.ETCAccel = pedal;
    hub2.ETCBrake = 1.0f - pedal;
    hub2.ETCEBrake = pedal > 0.0f;
    hub2.leanInput = -pedal;
    runFrames(1);
    EXPECT_EQ(ControlScript2::shared.globalAccel, pedal);
    EXPECT_EQ(ControlScript2::shared.globalBrake, 1.0f - pedal);
    EXPECT_EQ(ControlScript2::shared.globalEbrake, pedal > 0.0f);
    EXPECT_EQ(ControlScript2::shared.globalSteer, -pedal);
  }
  EXPECT_EQ(ControlScript::shared.globalAccel, 9.0f);

  // Only now does a ControlScript exist in the world, and its first frame replaces the markers.
  ControlScript& hub = addHub<ControlScript>();
  hub.ETCAccel = 0.75f;
  hub.ETCBrake = 0.25f;
  runFrames(1);
  EXPECT_EQ(ControlScript::shared.globalAccel, 0.75f);
  EXPECT_EQ(ControlScript::shared.globalBrake, 0.25f);
}

}  // namespace
}  // namespace airtime
