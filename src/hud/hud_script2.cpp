/*
 * Ties the display's text elements to component references held by this class. Two parallel
 * tables, one of member pointers and one of names, share the HudText index: creation fills the
 * references through the first, field visiting pairs both, and textMesh turns an element into its
 * reference. The remaining overrides supply the control values and the vehicle controller that the
 * frame update in HUDScript works with.
 */
#include "hud/hud_script2.h"

#include <array>

#include "input/control_script2.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {
namespace {

// The cached text of each element, in HudText order.
constexpr std::array<Ref<TextMesh> HUDScript2::*, kHudTextCount> kCachedTexts = {
    &HUDScript2::speedometerText,            &HUDScript2::speedometerShadowText,
    &HUDScript2::gearText,                   &HUDScript2::gearShadowText,
    &HUDScript2::chainNumberText,            &HUDScript2::chainNumberShadowText,
    &HUDScript2::stuntScoreText,             &HUDScript2::stuntScoreShadow0Text,
    &HUDScript2::stuntScoreShadow1Text,      &HUDScript2::stuntScoreShadow2Text,
    &HUDScript2::stuntScoreShadow3Text,      &HUDScript2::stuntScoreSmallText,
    &HUDScript2::stuntScoreSmallShadow0Text, &HUDScript2::stuntScoreSmallShadow1Text,
    &HUDScript2::stuntScoreSmallShadow2Text, &HUDScript2::stuntScoreSmallShadow3Text,
    &HUDScript2::tempScoreText,              &HUDScript2::tempScoreShadow0Text,
    &HUDScript2::tempScoreShadow1Text,       &HUDScript2::tempScoreShadow2Text,
    &HUDScript2::tempScoreShadow3Text,       &HUDScript2::totalScoreText,
    &HUDScript2::totalScoreShadow0Text,      &HUDScript2::totalScoreShadow1Text,
    &HUDScript2::totalScoreShadow2Text,      &HUDScript2::totalScoreShadow3Text,
};

// Must keep the order of kCachedTexts, because visitFields pairs the two by index: entry 2 is
// gearText in both. A swapped pair still compiles but visits a reference under another element's
// name.
constexpr const char* kCachedTextNames[kHudTextCount] = {
    "speedometerText",            "speedometerShadowText",      "gearText",
    "gearShadowText",             "chainNumberText",            "chainNumberShadowText",
    "stuntScoreText",             "stuntScoreShadow0Text",      "stuntScoreShadow1Text",
    "stuntScoreShadow2Text",      "stuntScoreShadow3Text",      "stuntScoreSmallText",
    "stuntScoreSmallShadow0Text", "stuntScoreSmallShadow1Text", "stuntScoreSmallShadow2Text",
    "stuntScoreSmallShadow3Text", "tempScoreText",              "tempScoreShadow0Text",
    "tempScoreShadow1Text",       "tempScoreShadow2Text",       "tempScoreShadow3Text",
    "totalScoreText",             "totalScoreShadow0Text",      "totalScoreShadow1Text",
    "totalScoreShadow2Text",      "totalScoreShadow3Text",
};

}  // namespace

void HUDScript2::visitFields(FieldVisitor& f) {
  HUDScript::visitFields(f);
  for (std::size_t i = 0; i < kHudTextCount; ++i) field(f, kCachedTextNames[i], this->*kCachedTexts[i]);
}

// An element without a node is skipped and its reference keeps the value it had, so a display may
// leave out elements.
void HUDScript2::onCreate() {
  for (std::size_t i = 0; i < kHudTextCount; ++i)
    if (Node* n = textNode(static_cast<HudText>(i))) this->*kCachedTexts[i] = n->getComponent<TextMesh>();
}

const ControlValues& HUDScript2::controls() const { return ControlScript2::shared; }

// The search asks for the derived type, so a controller that is only a VehicleParent does not
// count.
VehicleParent* HUDScript2::findVehicle(Node& vehicle) const { return vehicle.getComponent<VehicleParent2>(); }

// The enumerator is used as a table index without a range check, so it must be below
// kHudTextCount. The result is null for an element whose reference is unset.
TextMesh* HUDScript2::textMesh(HudText which) { return (this->*kCachedTexts[static_cast<std::size_t>(which)]).get(); }

}  // namespace airtime
