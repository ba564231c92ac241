// The display's frame update and its GUI pass.
#include <algorithm>
#include <cmath>

#include "hud/hud_rules.h"
#include "hud/hud_script.h"
#include "platform/gui.h"
#include "platform/render.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void HUDScript::onFrame() {
  VehicleParent* v = targetScript.get();
  if (v == nullptr) return;  // nothing to show until a vehicle is given
  float scale = shadowScale(world().graphics().screenWidth());
  // The clamp makes the timer land on exactly 0, which slideStuntLine tests for to begin sliding
  // out. From 100 it takes 5000 units of delta to run down, at 0.32 for a frame with a delta of
  // 16.
  stuntTimer = std::max(0.0f, stuntTimer - controls().delta * 0.02f);
  // Saved before runStuntState overwrites stunting; writeStuntLine compares the two to notice a
  // stunt that has just begun or ended.
  wasStunting = stunting;
  runStuntState(*v);
  timeSin = std::sin(static_cast<float>(world().time().time()) * 15.0f);
  boostTypeConstant = airtime::boostTypeConstant(v->boostType, v->boost, v->boosting);
  updateMeters(*v);
  // Uses the stuntPos left by the previous frame, since slideStuntLine moves it further down.
  placeElements();
  writeReadouts(*v);
  writeStuntLine(*v);
  // Follows writeStuntLine, which may have just moved the previous stunt into stuntTextPrev, the
  // text copied to the small line here.
  slideStuntLine();
  offsetShadows(HudText::StuntScore, scale);
  offsetShadows(HudText::StuntScoreSmall, scale);
  writeScores(*v, scale);
}

void HUDScript::placeElements() {
  Camera* camera = cam.get();
  if (camera == nullptr) return;
  struct Placement {
    Ref<Node> HUDScript::*element;
    float x, y, depth;
  };
  // Positions are fractions of the view, and depth layers the elements that share a corner. The
  // table is rebuilt on each call because stuntPos changes: at 0 the stunt line sits at y 0.04, at
  // 0.25 it is at -0.21, outside the view.
  const Placement placements[] = {
      {&HUDScript::meters, 0.02f, 0.04f, 2.0f},
      {&HUDScript::boostMeter, 0.02f, 0.04f, 2.001f},
      {&HUDScript::tempBoostMeter, 0.02f, 0.04f, 2.002f},
      {&HUDScript::stuntScore, 0.5f, 0.04f - stuntPos, 1.0f},
      {&HUDScript::totalScore, 0.97f, 0.95f, 1.0f},
      {&HUDScript::meterShade, 0.02f, 0.04f, 2.0f},
      {&HUDScript::meterBack, 0.02f, 0.04f, 3.0f},
      {&HUDScript::rpmMeter, 0.02f, 0.04f, 2.001f},
  };
  for (const Placement& p : placements)
    if (Node* n = (this->*p.element).get()) n->setPosition(camera->viewportToWorldPoint({p.x, p.y, p.depth}));
}

void HUDScript::onGui() {
  Camera* camera = cam.get();
  if (camera == nullptr) return;
  Gui& gui = world().gui();
  auto w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
  gui.label({0.02f * w, 0.15f * h, 100.0f, 100.0f}, "HUD Size");
  // The slider both shows and sets the size, held between 2 and 7. placeElements works in view
  // fractions, so a new size leaves the elements' anchor points on screen where they were.
  camera->orthographicSize = gui.horizontalSlider({0.02f * w, 0.2f * h, 0.1f * w, 20.0f}, camera->orthographicSize,
                                                  2.0f, 7.0f);
}

}  // namespace airtime
