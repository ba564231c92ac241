// The engine model of the controller's standard forms, as plain functions: where the engine's pitch heads and
// how fast (from the gear, the pedal, the wheels on the ground and how they spin), and how loud its four loops
// play (idle and open throttle, heard from the front and from behind).
#pragma once

namespace airtime {

struct EngineInputs {
  float accelConstant = 0.0f;
  float accelInput = 0.0f;
  float gasInput = 0.0f;
  float forwardSpeed = 0.0f;
  float sideSpeed = 0.0f;
  float drive = 0.0f;
  float maxDrive = 60.0f;
  float maxSpeed = 72.0f;
  int gear = 1;
  int maxGears = 6;
  bool autoShift = true;
  bool shifting = false;
  bool handBrakeButton = false;
  bool allDrivenGrounded = true;
  bool bikeOnOneWheel = false;  // a two-wheeler with only one wheel on the ground
  float minPitch = 0.5f;
  float maxPitch = 1.5f;
  float targetPitch = 0.5f;  // where the pitch is now
};

struct EngineTarget {
  float pitchLerp = 0.0f;  // the pitch the engine heads for
  float pitchT = 0.0f;     // how fast, per game millisecond
  float slip = 0.0f;       // the wheelspin value the wheels read; 0 unless the wheels spin
};

EngineTarget engineTarget(const EngineInputs& in);

struct EngineVolumes {
  float engine = 0.0f;
  float idle = 0.0f;
  float open = 0.0f;
  float idleOpen = 0.0f;
};

// pitch: the engine's pitch now; camDot: 1 with the camera where the engine sound faces, 0 behind it.
EngineVolumes engineVolumes(float pitch, float minPitch, float camDot, float volumeFactor, bool twoWheeler);

}  // namespace airtime
