// The debug vehicle menu's rules as plain functions: where its buttons sit (as fractions of the screen), what
// the setting buttons read and do, and the boost settings a chosen vehicle gets for its boost type.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/gui.h"
#include "platform/vector.h"

namespace airtime {

struct VehicleButton {
  std::string_view label;
  Vector2 corner;  // top-left, as fractions of the screen
};

// The thirteen vehicle buttons; a button's place in the list is the entry of the menu's vehicles it chooses.
inline constexpr std::array<VehicleButton, 13> kVehicleButtons = {{
    {"RWD Car", {0.35f, 0.3f}},     {"FWD Car", {0.35f, 0.4f}},      {"Bike", {0.35f, 0.5f}},
    {"MonoWheel", {0.35f, 0.6f}},   {"4WD Truck", {0.35f, 0.7f}},    {"Limousine", {0.35f, 0.8f}},
    {"Small Car", {0.55f, 0.3f}},   {"Monster Truck", {0.55f, 0.4f}}, {"3 Wheeler #1", {0.55f, 0.5f}},
    {"3 Wheeler #2", {0.55f, 0.6f}}, {"Dragster", {0.55f, 0.7f}},     {"Tank", {0.55f, 0.8f}},
    {"Double Bus", {0.75f, 0.3f}},
}};

// The four setting buttons, down the left edge.
enum class MenuSetting { AutoShift, BoostType, Quality, Units };
inline constexpr std::array<MenuSetting, 4> kMenuSettings = {MenuSetting::AutoShift, MenuSetting::BoostType,
                                                             MenuSetting::Quality, MenuSetting::Units};

// A vehicle button: a tenth of the screen wide, a twentieth high.
Rect vehicleButtonRect(const VehicleButton& button, int screenWidth, int screenHeight);
// A setting button at x 0.02, rows 0.5 to 0.8: 0.15 of the screen wide, a twentieth high.
Rect settingButtonRect(MenuSetting setting, int screenWidth, int screenHeight);

struct MenuSettings {
  bool automaticShift = true;
  int boostType = 0;
  int qualityLevel = 0;
  bool metricUnits = false;
};
std::string settingLabel(MenuSetting setting, const MenuSettings& settings);
// A press: toggles the gears, the units and the quality (level 0 becomes 1, any other 0), and steps the boost
// type through 1, 2, 3, 4 and back to 0.
MenuSettings pressSetting(MenuSetting setting, MenuSettings settings);

struct BoostSettings {
  float burnRate = 1.0f;
  float power = 0.3f;
};
// The floors a boost type puts under the template's boost settings (types 0 and 1 keep them).
BoostSettings boostPowerFloors(int boostType, BoostSettings fromTemplate);

}  // namespace airtime
