/*
 * Sets the display up for one vehicle and gives the rest of the class its access to the text
 * elements. onStart and followVehicle both end in startDisplay, which finds the controller, picks
 * the meter meshes for its boost type, gives the meters materials they may recolour and stores the
 * units; the meter and read-out updates then work from those fields. Texts are reached by HudText:
 * textNode turns the value into a node field, and reading, writing and shadow copying build on it,
 * passing over elements that are missing.
 */
#include "hud/hud_script.h"

#include <array>

#include "hud/hud_rules.h"
#include "input/control_script.h"
#include "platform/render.h"
#include "platform/text_mesh.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

// The field of each text element, in HudText order.
constexpr std::array<Ref<Node> HUDScript::*, kHudTextCount> kTextFields = {
    &HUDScript::speedometer,           &HUDScript::speedometerShadow,      &HUDScript::gear,
    &HUDScript::gearShadow,            &HUDScript::chainNumber,            &HUDScript::chainNumberShadow,
    &HUDScript::stuntScore,            &HUDScript::stuntScoreShadow0,      &HUDScript::stuntScoreShadow1,
    &HUDScript::stuntScoreShadow2,     &HUDScript::stuntScoreShadow3,      &HUDScript::stuntScoreSmall,
    &HUDScript::stuntScoreShadowSmall0, &HUDScript::stuntScoreShadowSmall1, &HUDScript::stuntScoreShadowSmall2,
    &HUDScript::stuntScoreShadowSmall3, &HUDScript::tempScore,              &HUDScript::tempScoreShadow0,
    &HUDScript::tempScoreShadow1,      &HUDScript::tempScoreShadow2,       &HUDScript::tempScoreShadow3,
    &HUDScript::totalScore,            &HUDScript::totalScoreShadow0,      &HUDScript::totalScoreShadow1,
    &HUDScript::totalScoreShadow2,     &HUDScript::totalScoreShadow3,
};

// Null stands both for an unset reference and for a node without the component, so callers need
// one test only.
MeshFilter* filterOn(const Ref<Node>& node) { return node ? node->getComponent<MeshFilter>() : nullptr; }
MeshRenderer* rendererOn(const Ref<Node>& node) { return node ? node->getComponent<MeshRenderer>() : nullptr; }

// Gives the renderer its own copy of its material and returns the copy; null when it has none.
Material* ownCopy(MeshRenderer* renderer) {
  if (renderer == nullptr || renderer->material() == nullptr) return nullptr;
  std::shared_ptr<Material> copy = renderer->material()->copy();
  renderer->setMaterial(copy);
  // The renderer received the copy before the local shared pointer goes away; the raw pointer
  // returned here relies on the renderer's hold on it.
  return copy.get();
}

}  // namespace

// Hands over the public fields, each under its member name. The private meshes and material copies
// are left out, as the start routine fills them.
void HUDScript::visitFields(FieldVisitor& f) {
  field(f, "target", target);
  field(f, "cam", cam);
  field(f, "meters", meters);
  field(f, "boostMeter", boostMeter);
  field(f, "tempBoostMeter", tempBoostMeter);
  field(f, "rpmMeter", rpmMeter);
  field(f, "meterShade", meterShade);
  field(f, "meterBack", meterBack);
  field(f, "speedometer", speedometer);
  field(f, "speedometerShadow", speedometerShadow);
  field(f, "gear", gear);
  field(f, "gearShadow", gearShadow);
  field(f, "chainNumber", chainNumber);
  field(f, "chainNumberShadow", chainNumberShadow);
  field(f, "stuntScore", stuntScore);
  field(f, "stuntScoreShadow0", stuntScoreShadow0);
  field(f, "stuntScoreShadow1", stuntScoreShadow1);
  field(f, "stuntScoreShadow2", stuntScoreShadow2);
  field(f, "stuntScoreShadow3", stuntScoreShadow3);
  field(f, "stuntScoreSmall", stuntScoreSmall);
  field(f, "stuntScoreShadowSmall0", stuntScoreShadowSmall0);
  field(f, "stuntScoreShadowSmall1", stuntScoreShadowSmall1);
  field(f, "stuntScoreShadowSmall2", stuntScoreShadowSmall2);
  field(f, "stuntScoreShadowSmall3", stuntScoreShadowSmall3);
  field(f, "totalScore", totalScore);
  field(f, "totalScoreShadow0", totalScoreShadow0);
  field(f, "totalScoreShadow1", totalScoreShadow1);
  field(f, "totalScoreShadow2", totalScoreShadow2);
  field(f, "totalScoreShadow3", totalScoreShadow3);
  field(f, "tempScore", tempScore);
  field(f, "tempScoreShadow0", tempScoreShadow0);
  field(f, "tempScoreShadow1", tempScoreShadow1);
  field(f, "tempScoreShadow2", tempScoreShadow2);
  field(f, "tempScoreShadow3", tempScoreShadow3);
  field(f, "comboostMeter", comboostMeter);
  field(f, "comboostMeterBack", comboostMeterBack);
  field(f, "comboostMeterShade", comboostMeterShade);
  field(f, "comboostText", comboostText);
  field(f, "guiLight", guiLight);
  field(f, "boostColors", boostColors);
  field(f, "targetScript", targetScript);
  field(f, "timeSin", timeSin);
  field(f, "initialBoostColor", initialBoostColor);
  field(f, "boostMat", boostMat);
  field(f, "tempBoostMat", tempBoostMat);
  field(f, "stuntIndicate", stuntIndicate);
  field(f, "stuntTextPrev", stuntTextPrev);
  field(f, "stunting", stunting);
  field(f, "wasStunting", wasStunting);
  field(f, "stuntTimer", stuntTimer);
  field(f, "stuntPos", stuntPos);
  field(f, "distUnit", distUnit);
  field(f, "distUnit2", distUnit2);
  field(f, "speedUnit", speedUnit);
  field(f, "boostTypeConstant", boostTypeConstant);
}

void HUDScript::onStart() { startDisplay(); }

void HUDScript::followVehicle(Node& vehicle) {
  target = &vehicle;
  node().setActive(true);
  // Called directly and not left to onStart, because a replacement vehicle reaches a display that
  // has already started.
  startDisplay();
}

void HUDScript::startDisplay() {
  // Without a target the earlier controller stays. A target without a controller gives null, and
  // the boost type then falls back to 0, which means the plain meter.
  if (target) targetScript = findVehicle(*target);
  int boostType = targetScript ? targetScript->boostType : 0;
  fitMetersToBoostType(boostType);

  Material* boost = ownCopy(rendererOn(boostMeter));
  boostMat = boost;
  // A boost type without a colour of its own keeps the material's.
  if (boost != nullptr && targetScript && boostType >= 0 && static_cast<std::size_t>(boostType) < boostColors.size())
    boost->setColor(boostColors[static_cast<std::size_t>(boostType)]);
  // Read after the type's colour has been applied, because the meter goals are offsets from this
  // colour: a channel of 0.5 heads for 0.6 while boosting with timeSin at 1.
  if (boost != nullptr) initialBoostColor = boost->color();

  if (isComboBoostType(boostType)) {
    MeshRenderer* temp = rendererOn(tempBoostMeter);
    // Cleared first, so that when the renderer or the boost material is missing, updateMeters
    // finds nothing to write to instead of a copy from an earlier vehicle.
    tempBoostMat = nullptr;
    if (temp != nullptr && boost != nullptr) {
      // Copied from the boost meter's material once that has its colour, so both fills start
      // alike. It has to be a separate copy because updateMeters drives the cutoff and colour of
      // each on its own.
      std::shared_ptr<Material> copy = boost->copy();
      temp->setMaterial(copy);
      tempBoostMat = copy.get();
    }
    if (tempBoostMeter) tempBoostMeter->setActive(true);
  } else if (tempBoostMeter) {
    // tempBoostMat may still refer to an earlier vehicle's copy here; updateMeters uses it only
    // for combo types.
    tempBoostMeter->setActive(false);
  }
  copyMeterMaterials();

  // Takes the setting as it stands at this start. With metric units a speed of 10 m/s is shown
  // from 10 * 3.599 = 35.99, otherwise from 22.37.
  DisplayUnits units = displayUnits(controls().metricUnits);
  distUnit = units.distUnit;
  distUnit2 = units.distUnit2;
  speedUnit = units.speedUnit;
}

void HUDScript::fitMetersToBoostType(int boostType) {
  MeshFilter* frame = filterOn(meters);
  MeshFilter* back = filterOn(meterBack);
  // The scene's own meshes are recorded on the first run only. After a combo vehicle the filters
  // hold the combo meshes, and recording again would lose the plain ones.
  if (!plainMeshesKept_) {
    plainMeters_ = frame ? frame->mesh() : nullptr;
    plainMeterBack_ = back ? back->mesh() : nullptr;
    plainMeshesKept_ = true;
  }
  bool combo = isComboBoostType(boostType);
  // A later vehicle without a combo type gets the plain meter back.
  if (frame != nullptr) frame->setMesh(combo ? comboostMeter.get() : plainMeters_.get());
  if (back != nullptr) back->setMesh(combo ? comboostMeterBack.get() : plainMeterBack_.get());
  if (comboostMeterShade) comboostMeterShade->setActive(combo);
  if (comboostText) comboostText->setActive(combo);
}

// The engine-speed meter and the background change colour every frame: on copies of their own, so the
// material files stay as they are for the next scene.
void HUDScript::copyMeterMaterials() {
  // Made once and kept for later vehicles, unlike the boost copy: these colours don't start from
  // the boost type, so a new vehicle needs no fresh material.
  if (!rpmMat_) rpmMat_ = ownCopy(rendererOn(rpmMeter));
  if (!meterBackMat_) meterBackMat_ = ownCopy(rendererOn(meterBack));
}

const ControlValues& HUDScript::controls() const { return ControlScript::shared; }

VehicleParent* HUDScript::findVehicle(Node& vehicle) const { return vehicle.getComponent<VehicleParent>(); }

// The enum value is the table index, with no range check: Gear is 2 and picks the third entry. A
// new HudText value needs its field at the same position in kTextFields and a higher
// kHudTextCount.
Node* HUDScript::textNode(HudText which) const { return (this->*kTextFields[static_cast<std::size_t>(which)]).get(); }

TextMesh* HUDScript::textMesh(HudText which) {
  Node* n = textNode(which);
  return n ? n->getComponent<TextMesh>() : nullptr;
}

std::string HUDScript::shownText(HudText which) {
  TextMesh* text = textMesh(which);
  // An empty result doesn't tell a missing element from one whose text is blank.
  return text ? text->text : std::string();
}

void HUDScript::setText(HudText which, const std::string& text) {
  if (TextMesh* mesh = textMesh(which)) mesh->text = text;
}

// Only for texts that four shadows follow directly in HudText. TotalScore is 21, so this tests 22
// to 25; for Gear, at 2, it would test 3 to 6, which are other elements.
bool HUDScript::hasAllShadows(HudText main) const {
  for (std::size_t i = 0; i < 4; ++i)
    if (textNode(hudShadow(main, i)) == nullptr) return false;
  return true;
}

void HUDScript::copyToShadows(HudText main, const std::string& text) {
  // All or nothing: if one of the four is missing, the other three keep their old text.
  if (!hasAllShadows(main)) return;
  for (std::size_t i = 0; i < 4; ++i) setText(hudShadow(main, i), text);
}

}  // namespace airtime
