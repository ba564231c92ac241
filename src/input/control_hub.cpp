/*
 * Fills the set of values returned by published(), which each derived hub supplies, and runs the
 * hub's per-frame duties. Names and scene settings are copied once at start, so a later change to
 * one of those fields does not reach the published set by itself; moveSpawnPoint writes both sides
 * for that reason. The time measures are refreshed in the frame and physics passes, and the GUI
 * pass sets the length of the physics step.
 */
#include "input/control_hub.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace airtime {

// The names are written out by hand and do not follow a renamed member. ControlScript and
// ControlScript2 call this first and then add their own fields.
void ControlHub::visitFields(FieldVisitor& f) {
  field(f, "vehicle", vehicle);
  field(f, "vehicleIndex", vehicleIndex);
  field(f, "newVehicle", newVehicle);
  field(f, "vehicles", vehicles);
  field(f, "spawnPointSet", spawnPointSet);
  field(f, "spawnRotation", spawnRotation);
  field(f, "mainCam", mainCam);
  field(f, "title", title);
  field(f, "automaticShift", automaticShift);
  field(f, "boostType", boostType);
  field(f, "useMetricUnits", useMetricUnits);
  field(f, "setBoostPower", setBoostPower);
  field(f, "hud", hud);
  field(f, "hudBoostMaterials", hudBoostMaterials);
  field(f, "fallLimit", fallLimit);
  field(f, "tireMarkObject", tireMarkObject);
  field(f, "tireMarkLengthSet", tireMarkLengthSet);
  field(f, "tireMarkQualitySet", tireMarkQualitySet);
  field(f, "tireMarkTimeSet", tireMarkTimeSet);
  field(f, "accelAxis", accelAxis);
  field(f, "gasAxis", gasAxis);
  field(f, "brakeAxis", brakeAxis);
  field(f, "steerAxis", steerAxis);
  field(f, "flipAxis", flipAxis);
  field(f, "rollAxis", rollAxis);
  field(f, "boostButton", boostButton);
  field(f, "ebrakeButton", ebrakeButton);
  field(f, "upShiftButton", upShiftButton);
  field(f, "downShiftButton", downShiftButton);
  field(f, "camAxisX", camAxisX);
  field(f, "camAxisY", camAxisY);
  field(f, "changeCamModeButton", changeCamModeButton);
  field(f, "changeCamPosButton", changeCamPosButton);
  field(f, "lookBackButton", lookBackButton);
  field(f, "resetButton", resetButton);
  field(f, "respawnButton", respawnButton);
  field(f, "restartButton", restartButton);
}

// Both copies are needed: returnFallenVehicle reads the published pair, while spawnFirstVehicle
// reads the hub's own fields. Updating one alone would send a first spawn and a fall return to
// different places.
void ControlHub::moveSpawnPoint(Vector3 position, Vector3 forward) {
  spawnPointSet = position;
  spawnRotation = forward;
  published().spawnPoint = position;
  published().spawnRot = forward;
}

// A derived hub that overrides this must call it before using the published values; ControlScript2
// reads the published camera right afterwards.
void ControlHub::onStart() {
  ControlValues& out = published();
  out.accelAxisStatic = accelAxis;
  out.gasAxisStatic = gasAxis;
  out.brakeAxisStatic = brakeAxis;
  out.steerAxisStatic = steerAxis;
  out.flipAxisStatic = flipAxis;
  out.rollAxisStatic = rollAxis;
  out.boostButtonStatic = boostButton;
  out.ebrakeButtonStatic = ebrakeButton;
  out.upShiftButtonStatic = upShiftButton;
  out.downShiftButtonStatic = downShiftButton;
  out.camAxisXStatic = camAxisX;
  out.camAxisYStatic = camAxisY;
  out.changeCamModeButtonStatic = changeCamModeButton;
  out.changeCamPosButtonStatic = changeCamPosButton;
  out.lookBackButtonStatic = lookBackButton;
  out.resetButtonStatic = resetButton;
  out.respawnButtonStatic = respawnButton;
  out.restartButtonStatic = restartButton;
  out.spawnPoint = spawnPointSet;
  out.spawnRot = spawnRotation;
  out.cam = mainCam;
  out.boostMaterials = hudBoostMaterials;
  out.metricUnits = useMetricUnits;
  out.tireMark = tireMarkObject;
  out.tireMarkLength = tireMarkLengthSet;
  out.tireMarkQuality = tireMarkQualitySet;
  out.tireMarkTime = tireMarkTimeSet;

  // The only report of this case, because spawnFirstVehicle returns silently on each frame when it
  // finds no template. The empty test comes first so that front() is not called on an empty list.
  if (spawnsFirstVehicle() && !newVehicle && (vehicles.empty() || !vehicles.front()))
    log::error("control hub on '" + node().name() + "': no vehicle in the scene and no template to create one");
}

void ControlHub::onFrame() {
  Time& time = world().time();
  ControlValues& out = published();
  // Milliseconds multiplied by the time scale: a deltaTime of 0.016 gives 16 at scale 1 and 8 at
  // scale 0.5, while frameDelta is 16 in both cases.
  out.delta = time.deltaTime() * 1000.0f * time.timeScale();
  out.frameDelta = time.deltaTime() * 1000.0f;
  // The rest of the frame still runs: the reload happens at the start of the next one.
  if (restartPressed()) restartScene();
  keepVehicleInWorld();
}

// Measured in units of 0.01 s, so the normal step of 0.01 s publishes 1.
void ControlHub::onPhysicsStep() { published().fixedDelta = world().time().fixedDeltaTime() * 100.0f; }

void ControlHub::onGui() {
  Time& time = world().time();
  // Scale 1 gives a step of 0.01 s and scale 0.5 gives 0.005 s, which keeps the number of steps
  // per real second the same in slow motion.
  time.setFixedDeltaTime(time.timeScale() * 0.01f);
}

// ControlScript widens this test with its second button, so onFrame must ask through this method
// and not read the input itself.
bool ControlHub::restartPressed() const { return world().input().pressed(restartButton); }

// Slow motion set by a debug slider must not carry into the reloaded scene.
void ControlHub::restartScene() {
  world().time().setTimeScale(1.0f);
  world().scenes().load(world().scenes().activeIndex());
}

}  // namespace airtime
