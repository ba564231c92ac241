// The boost, combo and engine-speed meters and the meter background: fills by "_Cutoff", colours by "_Color".
#include "hud/hud_rules.h"
#include "hud/hud_script.h"
#include "platform/audio.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

// A fill follows its goal by a fixed share per frame.
constexpr float kFillFollow = 0.1f;

void follow(Material& m, float cutoffGoal, Color colorGoal, float colorBlend) {
  m.setFloat("_Cutoff", lerp(m.getFloat("_Cutoff"), cutoffGoal, kFillFollow));
  m.setColor(lerp(m.color(), colorGoal, colorBlend));
}

}  // namespace

void HUDScript::updateMeters(const VehicleParent& v) {
  float colorBlend = controls().delta * 0.02f;
  if (Material* m = boostMat.get())
    follow(*m, 1.0f - v.boost, boostMeterGoal(initialBoostColor, v.boosting, timeSin, boostTypeConstant), colorBlend);
  if (isComboBoostType(v.boostType))
    if (Material* m = tempBoostMat.get())
      follow(*m, 1.0f - v.tempBoost, comboMeterGoal(initialBoostColor, v.tempBoost, timeSin), colorBlend);
  if (Material* m = meterBackMat_.get()) m->setColor(lerp(m->color(), meterBackGoal(v.boosting), colorBlend));

  float timeScale = world().time().timeScale();
  Material* rpm = rpmMat_.get();
  if (v.hasEngine && timeScale > 0.0f && v.engine && rpm != nullptr) {
    float fill = engineSpeedFill(v.engine->pitch, v.minPitch, v.maxPitch, timeScale);
    rpm->setFloat("_Cutoff", 1.0f - fill);
    rpm->setColor(engineSpeedColor(fill, timeSin));
  }
}

}  // namespace airtime
