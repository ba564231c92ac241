// The stunt score's and the vehicle sounds' rules as plain functions. VehicleParent applies them to its
// fields in the frame update; times are in game milliseconds unless a name says seconds.
#pragma once

namespace airtime {

// A jump scores only once it has lasted longer than this.
inline constexpr float kJumpStartSeconds = 0.1f;
// A drift scores once it has slid this long (tenths of game milliseconds: 100 ms), and ends this many game
// milliseconds after the last sliding frame.
inline constexpr float kDriftStartTimer = 10.0f;
inline constexpr float kDriftGraceMs = 500.0f;

// The air value of a jump: grows with speed, time, distance and height; height counts more upside down.
float airValue(float velMag, float airTimer, float airDistance, float airHeight, float upDot);
// The air score one frame adds; a spinning vehicle (|local angular velocity|² ≥ 1) earns a spin bonus.
float airScoreGain(float airValue, float delta, float angularSpeedSquared, float angVelMag);
// What a landing banks: the jump's score times the boost chain (at least once).
float bankedScore(float tempScore, int boostChain);

// The drift value: grows with the slip angle, the speed and how long the drift has lasted.
float driftValue(float sideSpeed, float forwardSpeed, float velMag, float driftTimer, int boostChain);
float driftScoreGain(float driftValue, float delta);

// Whether an Euler angle (0..360) counts as tilted for the upright reset: it rounds, halves to even, to
// something other than 0 (so 359.6 rounds to 360 and counts).
bool tiltedForReset(float degrees);

// The reverse whine's volume from its pitch; silent when the game is frozen (time scale 0).
float reverseVolume(float pitch, float volumeFactor, float timeScale);
// The interval between freewheel clicks before clickFactor: short at speed on the ground, growing in the air.
float clickInterval(float previous, bool grounded, float velMag, float delta);

}  // namespace airtime
