// The values the scene's control hub publishes for every other component: input names, time measures,
// merged touch and tilt controls, and scene-wide settings. One writer (the hub), many readers.
#pragma once

#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/node.h"

namespace airtime {

class CameraScript_2;
class Material;

struct ControlValues {
  // Frame time in milliseconds of game time, multiplied once more by the time scale.
  float delta = 0.0f;
  // Frame time × 1000.
  float frameDelta = 0.0f;
  // Fixed step length × 100: 1 at the hub's step of 0.01 s at time scale 1.
  float fixedDelta = 1.0f;

  Vector3 spawnPoint;
  Vector3 spawnRot;
  Ref<Node> cam;
  // One per boost type, for the vehicle variants' boost flames.
  std::vector<Ref<Material>> boostMaterials;
  bool metricUnits = false;
  Ref<Node> tireMark;
  int tireMarkLength = 0;
  int tireMarkQuality = 0;
  int tireMarkTime = 0;

  float globalAccel = 0.0f;
  float globalBrake = 0.0f;
  Vector2 globalAnalog;

  // The published input names.
  std::string accelAxisStatic;
  std::string gasAxisStatic;
  std::string brakeAxisStatic;
  std::string steerAxisStatic;
  std::string flipAxisStatic;
  std::string rollAxisStatic;
  std::string boostButtonStatic;
  std::string ebrakeButtonStatic;
  std::string upShiftButtonStatic;
  std::string downShiftButtonStatic;
  std::string camAxisXStatic;
  std::string camAxisYStatic;
  std::string changeCamModeButtonStatic;
  std::string changeCamPosButtonStatic;
  std::string lookBackButtonStatic;
  std::string resetButtonStatic;
  std::string respawnButtonStatic;
  std::string restartButtonStatic;
};

// The set ControlScript2 publishes for the VehicleParent2 family, whose touch controls add an e-brake and
// a steering value.
struct ControlValues2 : ControlValues {
  bool globalEbrake = false;
  float globalSteer = 0.0f;
  // The chase camera on `cam`, taken at the hub's start.
  Ref<CameraScript_2> camScript;
};

}  // namespace airtime
