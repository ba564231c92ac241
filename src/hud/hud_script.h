// The driving display: speed, gear, the boost meter (with a combo meter for the combo boost types), the
// engine-speed meter, the boost chain, the running score, the current stunt's points and a stunt line that
// names the current jump or drift with its length, shows "Crashed" while the vehicle is crashed and slides
// away a few seconds after the stunt or the crash. Every element is a 3D object that the frame update places in front of the
// orthographic HUD camera at fixed viewport points; texts may have shadow copies offset by a
// resolution-dependent amount. A "HUD Size" slider scales the HUD camera.
//
// The display follows the vehicle on `target`; the start routine sets it up and runs again whenever it is
// given another vehicle. Rates are in the control hub's units (`delta` is game milliseconds per frame).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "flow/vehicle_follower.h"
#include "input/control_values.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/node.h"

namespace airtime {

class Camera;
class TextMesh;
class VehicleParent;

// The display's text elements, in the order of the fields below; each group of four shadows is contiguous.
enum class HudText : std::size_t {
  Speedometer, SpeedometerShadow, Gear, GearShadow, ChainNumber, ChainNumberShadow,
  StuntScore, StuntScoreShadow0, StuntScoreShadow1, StuntScoreShadow2, StuntScoreShadow3,
  StuntScoreSmall, StuntScoreSmallShadow0, StuntScoreSmallShadow1, StuntScoreSmallShadow2, StuntScoreSmallShadow3,
  TempScore, TempScoreShadow0, TempScoreShadow1, TempScoreShadow2, TempScoreShadow3,
  TotalScore, TotalScoreShadow0, TotalScoreShadow1, TotalScoreShadow2, TotalScoreShadow3,
};
inline constexpr std::size_t kHudTextCount = 26;
// Shadow copy 0..3 of a text with four shadows (the stunt lines and the scores).
constexpr HudText hudShadow(HudText main, std::size_t index) {
  return static_cast<HudText>(static_cast<std::size_t>(main) + 1 + index);
}

class HUDScript : public Component, public VehicleFollower {
 public:
  // --- Scene references ---
  Ref<Node> target;  // the vehicle shown
  Ref<Camera> cam;   // the HUD camera, orthographic
  Ref<Node> meters;  // meter frame; its mesh is replaced for combo boost types
  Ref<Node> boostMeter;  // fill, alpha-cut by "_Cutoff"
  Ref<Node> tempBoostMeter;  // combo (temporary) boost fill
  Ref<Node> rpmMeter;
  Ref<Node> meterShade;
  Ref<Node> meterBack;  // its mesh is replaced for combo boost types
  Ref<Node> speedometer, speedometerShadow;
  Ref<Node> gear, gearShadow;
  Ref<Node> chainNumber, chainNumberShadow;
  Ref<Node> stuntScore, stuntScoreShadow0, stuntScoreShadow1, stuntScoreShadow2, stuntScoreShadow3;
  Ref<Node> stuntScoreSmall, stuntScoreShadowSmall0, stuntScoreShadowSmall1, stuntScoreShadowSmall2,
      stuntScoreShadowSmall3;
  Ref<Node> totalScore, totalScoreShadow0, totalScoreShadow1, totalScoreShadow2, totalScoreShadow3;
  Ref<Node> tempScore, tempScoreShadow0, tempScoreShadow1, tempScoreShadow2, tempScoreShadow3;
  Ref<Mesh> comboostMeter;      // replaces the frame's mesh for combo boost types
  Ref<Mesh> comboostMeterBack;  // replaces the background's mesh for combo boost types
  Ref<Node> comboostMeterShade;  // shown only for combo boost types
  Ref<Node> comboostText;        // shown only for combo boost types
  Ref<Node> guiLight;
  std::vector<Color> boostColors;  // one per boost type

  // --- State ---
  Ref<VehicleParent> targetScript;
  float timeSin = 0.0f;  // the meters' shared pulse
  Color initialBoostColor;
  Ref<Material> boostMat;      // the boost meter's own copy
  Ref<Material> tempBoostMat;  // the combo meter's own copy
  std::string stuntIndicate;  // the current stunt's label, or empty
  std::string stuntTextPrev;  // the stunt line as it read when the current stunt began
  bool stunting = false;
  bool wasStunting = false;
  float stuntTimer = 0.0f;  // 100 while a stunt runs, then down to 0
  float stuntPos = 0.0f;    // how far the stunt line has slid down, viewport units
  float distUnit = 0.0f;
  std::string distUnit2;
  float speedUnit = 0.0f;
  float boostTypeConstant = 0.0f;

  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kHud; }

  void onStart() override;
  void onFrame() override;
  void onGui() override;

  // The start routine: takes the vehicle on `target` and sets the meters and units up for it. The vehicle
  // menus run it again after setting `target`.
  void startDisplay();
  // Shows a vehicle that has just appeared: target, the display object switched on, then the start routine.
  void followVehicle(Node& vehicle) override;

  // The scene object of a text element, and the text it shows (empty without one).
  Node* textNode(HudText which) const;
  std::string shownText(HudText which);

 protected:
  // --- Variation points for the display of the second vehicle family ---
  // The shared control values it reads.
  virtual const ControlValues& controls() const;
  // The controller of the vehicle on target.
  virtual VehicleParent* findVehicle(Node& vehicle) const;
  // The text component of an element, null when the element or its text is missing.
  virtual TextMesh* textMesh(HudText which);

 private:
  // Start, by concern.
  void fitMetersToBoostType(int boostType);
  void copyMeterMaterials();
  // Frame work, in order.
  void runStuntState(const VehicleParent& v);
  void updateMeters(const VehicleParent& v);
  void placeElements();
  void writeReadouts(const VehicleParent& v);
  void writeStuntLine(const VehicleParent& v);
  void slideStuntLine();
  // Sets the four shadows of a text around it, when all four exist.
  void offsetShadows(HudText main, float shadowScale);
  void writeScores(const VehicleParent& v, float shadowScale);

  void setText(HudText which, const std::string& text);
  // Copies an element's text to its four shadows, when all four exist.
  void copyToShadows(HudText main, const std::string& text);
  bool hasAllShadows(HudText main) const;

  // The meter frame's and background's own meshes, put back for a vehicle without a combo boost type.
  Ref<Mesh> plainMeters_;
  Ref<Mesh> plainMeterBack_;
  bool plainMeshesKept_ = false;
  // Own copies of the engine-speed meter's and the background's materials.
  Ref<Material> rpmMat_;
  Ref<Material> meterBackMat_;
};

}  // namespace airtime
