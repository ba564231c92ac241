/*
 * Works out the menu's geometry, labels, setting changes and boost floors from the arguments
 * alone. Positions and sizes stay screen fractions until one helper turns them into pixels. The
 * setting and boost functions change nothing in place: they return a new value, which the caller
 * has to store.
 */
#include "input/vehicle_menu_rules.h"

#include <algorithm>

#include "input/f.h"

namespace airtime {
namespace {

Rect at(Vector2 corner, float width, float height, int screenWidth, int screenHeight) {
  Vector2 p = F::NormalViewPos(corner, screenWidth, screenHeight);
  return {p.x, p.y, width * static_cast<float>(screenWidth), height * static_cast<float>(screenHeight)};
}

}  // namespace

Rect vehicleButtonRect(const VehicleButton& button, int screenWidth, int screenHeight) {
  return at(button.corner, 0.1f, 0.05f, screenWidth, screenHeight);
}

Rect settingButtonRect(MenuSetting setting, int screenWidth, int screenHeight) {
  // The enum's order sets the row: Units has value 3 and lands at 0.5 + 0.1 × 3 = 0.8, so
  // reordering MenuSetting moves the buttons.
  float row = 0.5f + 0.1f * static_cast<float>(static_cast<int>(setting));
  return at({0.02f, row}, 0.15f, 0.05f, screenWidth, screenHeight);
}

std::string settingLabel(MenuSetting setting, const MenuSettings& s) {
  switch (setting) {
    case MenuSetting::AutoShift:
      return s.automaticShift ? "Auto Shift : On" : "Auto Shift : Off";
    case MenuSetting::BoostType:
      return "Boost Type: " + std::to_string(s.boostType);
    case MenuSetting::Quality:
      return s.qualityLevel == 0 ? "Quality: Low" : "Quality: High";
    case MenuSetting::Units:
      return s.metricUnits ? "Units: Metric" : "Units: Imperial";
  }
  return {};
}

MenuSettings pressSetting(MenuSetting setting, MenuSettings s) {
  switch (setting) {
    case MenuSetting::AutoShift:
      s.automaticShift = !s.automaticShift;
      break;
    case MenuSetting::BoostType:
      // A value above 4 also goes to 0.
      s.boostType = s.boostType >= 4 ? 0 : s.boostType + 1;
      break;
    case MenuSetting::Quality:
      s.qualityLevel = s.qualityLevel == 0 ? 1 : 0;
      break;
    case MenuSetting::Units:
      s.metricUnits = !s.metricUnits;
      break;
  }
  return s;
}

// Values are raised, never lowered: type 2 turns burn rate 1 and power 0.3 into 5 and 0.8, but
// leaves 6 and 1 as they are.
BoostSettings boostPowerFloors(int boostType, BoostSettings b) {
  switch (boostType) {
    case 2:
      return {std::max(5.0f, b.burnRate), std::max(0.8f, b.power)};
    case 3:
      return {std::max(3.0f, b.burnRate), b.power};
    case 4:
      return {std::max(3.0f, b.burnRate), std::max(2.0f, b.power)};
    default:
      return b;
  }
}

}  // namespace airtime
