// What a run through a level adds up to for the level-end screen: time, best jump, best drift and flips.
// A jump counts when the vehicle lands from it; a crash in the air loses it, as it loses the jump's points.
#pragma once

#include <string>

namespace airtime {

// The vehicle as one frame leaves it.
struct VehicleMoment {
  float seconds = 0.0f;  // game time of the frame
  bool grounded = true;
  bool crashing = false;
  float airDistance = 0.0f;  // of the jump under way
  float airHeight = 0.0f;
  int flips = 0;             // of the jump under way
  float driftDist = 0.0f;    // of the drift under way
};

struct RunTally {
  float seconds = 0.0f;
  float bestJump = 0.0f;   // metres: the longer of a landed jump's distance and height
  float bestDrift = 0.0f;  // metres
  int flips = 0;           // of the landed jumps
  // The jump under way.
  bool inAir = false;
  bool crashedInAir = false;
  float jump = 0.0f;
  int jumpFlips = 0;
};

void tally(RunTally& run, const VehicleMoment& moment);

// "1:05.3": minutes, seconds and tenths.
std::string runTimeText(float seconds);
// A distance in metres, rounded, in metres or yards: "14 m", "15 yds".
std::string distanceText(float metres, bool metric);

}  // namespace airtime
