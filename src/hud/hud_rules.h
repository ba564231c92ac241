// The display's rules that need no scene: units, the shadow scale, which boost types run a combo meter, and
// the colours the meters head for.
#pragma once

#include <string>

#include "platform/color.h"

namespace airtime {

struct DisplayUnits {
  float distUnit;         // metres to the shown distance unit
  std::string distUnit2;  // the distance unit's suffix
  float speedUnit;        // m/s to the shown speed unit
};
DisplayUnits displayUnits(bool metric);

// How far the shadow copies sit from their text grows on small screens: 1 at 1920 pixels wide or more, up to
// 2 at 960 or less.
float shadowScale(int screenWidthPixels);
inline constexpr float kShadowOffset = 0.012f;

// Types 1 and 3 carry a second, temporary boost that a combo meter shows.
bool isComboBoostType(int boostType);

// 0, or -1 when a boost type that refills slowly (1, 2 and 4) has a partly empty meter and is not boosting:
// the boost meter then dims.
float boostTypeConstant(int boostType, float boost, bool boosting);

// Each colour goal has alpha 1; timeSin is the meters' shared pulse.
Color boostMeterGoal(Color initial, bool boosting, float timeSin, float boostTypeConstant);
Color comboMeterGoal(Color initial, float tempBoost, float timeSin);
Color meterBackGoal(bool boosting);

// The engine-speed meter's fill (0..1) from the engine sound's pitch: minPitch to maxPitch, both scaled by
// the time scale. Its colour runs from green at idle to red at the top.
float engineSpeedFill(float pitch, float minPitch, float maxPitch, float timeScale);
Color engineSpeedColor(float fill, float timeSin);

}  // namespace airtime
