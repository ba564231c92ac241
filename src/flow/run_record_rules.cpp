/*
 * Follows a run frame by frame: a jump's length and flips stay provisional in the air and are
 * credited on landing.
 */
#include "flow/run_record_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/readout_format.h"

namespace airtime {

void tally(RunTally& run, const VehicleMoment& v) {
  run.seconds += v.seconds;
  run.bestDrift = std::max(run.bestDrift, v.driftDist);
  if (!v.grounded) {
    run.inAir = true;
    // One crash in the air holds until landing and voids the whole jump.
    if (v.crashing) run.crashedInAir = true;
    if (!run.crashedInAir) {
      run.jump = std::max({run.jump, v.airDistance, v.airHeight});
      run.jumpFlips = v.flips;
    }
    return;
  }
  if (run.inAir && !run.crashedInAir) {
    run.bestJump = std::max(run.bestJump, run.jump);
    run.flips += run.jumpFlips;
  }
  run.inAir = run.crashedInAir = false;
  run.jump = 0.0f;
  run.jumpFlips = 0;
}

std::string runTimeText(float seconds) {
  // Rounding before splitting carries correctly: 59.96 seconds become 600 tenths and print as
  // 1:00.0, not 0:60.0.
  long tenths = std::lround(std::max(0.0f, seconds) * 10.0f);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

std::string distanceText(float metres, bool metric) {
  return metric ? formatThousands(metres) + " m" : formatThousands(metres * 1.094f) + " yds";
}

}  // namespace airtime
