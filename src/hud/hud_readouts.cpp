// The speed, gear, chain and score read-outs and their shadows.
#include <algorithm>
#include <cmath>

#include "hud/hud_rules.h"
#include "hud/readout_format.h"
#include "hud/hud_script.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void HUDScript::writeReadouts(const VehicleParent& v) {
  // On the ground the larger of the forward and sideways speed, so a slide still reads its speed.
  float speed = v.oneGrounded ? std::max(std::fabs(v.forwardSpeed), std::fabs(v.sideSpeed)) : v.velMag;
  const std::string speedShown = speedText(speed, speedUnit);
  setText(HudText::Speedometer, speedShown);
  setText(HudText::SpeedometerShadow, speedShown);
  const std::string gearShown = gearText(v.gear);
  setText(HudText::Gear, gearShown);
  setText(HudText::GearShadow, gearShown);
  const std::string chainShown = chainText(v.boostChain);
  setText(HudText::ChainNumber, chainShown);
  setText(HudText::ChainNumberShadow, chainShown);
}

void HUDScript::writeScores(const VehicleParent& v, float shadowScale) {
  const std::string score = scoreText(v.score);
  setText(HudText::TotalScore, score);
  const bool showChain = isComboBoostType(v.boostType) && v.boostChain >= 1;
  const std::string points = stuntPointsText(v.tempScore, showChain, v.boostChain);
  setText(HudText::TempScore, points);
  copyToShadows(HudText::TotalScore, score);
  offsetShadows(HudText::TotalScore, shadowScale);
  copyToShadows(HudText::TempScore, points);
  offsetShadows(HudText::TempScore, shadowScale);
}

}  // namespace airtime
