// The stunt line: which stunt runs (a jump or a drift), its label and length, "Crashed", the slide in and out,
// the small line with the previous stunt, and the shadow copies' offsets.
#include <algorithm>

#include "hud/hud_rules.h"
#include "hud/readout_format.h"
#include "hud/hud_script.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

// The stunt timer's value while a stunt runs; it counts down by delta × 0.02 after.
constexpr float kStuntTimerFull = 100.0f;
// Past this slide the line is off the screen and cleared.
constexpr float kClearedSlide = 0.25f;

}  // namespace

// A change between a drift and a jump passes through one frame with an empty label, so each starts as a stunt
// of its own.
void HUDScript::runStuntState(const VehicleParent& v) {
  if (v.drifting && roundHalfEven(v.driftDist) > 0.0f) {
    stuntIndicate = stuntIndicate == kJumpLabel ? "" : std::string(kDriftLabel);
    stunting = true;
    stuntTimer = kStuntTimerFull;
  } else if (!v.oneGrounded && !v.crashing && v.airTimer > 0.0f) {
    // (A fall that is no jump, such as the drop from the spawn point, never starts the air timer.)
    if (stuntIndicate == kDriftLabel) {
      stuntIndicate.clear();
      stunting = false;
    } else {
      stuntIndicate = kJumpLabel;
      stunting = true;
    }
    stuntTimer = kStuntTimerFull;
  } else {
    stunting = false;
    // A crashed vehicle keeps its line in view until it is recovered.
    if (v.crashing) stuntTimer = kStuntTimerFull;
  }
}

void HUDScript::writeStuntLine(const VehicleParent& v) {
  if (stunting) {
    if (!wasStunting) stuntTextPrev = shownText(HudText::StuntScore);
    float metres = stuntIndicate == kDriftLabel ? v.driftDist : std::max(v.airDistance, v.airHeight);
    setText(HudText::StuntScore, stuntLineText(stuntIndicate, metres, distUnit, distUnit2));
  } else if (v.crashing) {
    // Every crash reads "Crashed", on the ground as in the air. A jump that ends in one loses its line; the
    // line of an earlier stunt moves down to the small line.
    std::string shown = shownText(HudText::StuntScore);
    bool jumpLost = wasStunting && stuntIndicate == kJumpLabel;
    if (shown != kCrashedText && !jumpLost) stuntTextPrev = shown;
    setText(HudText::StuntScore, std::string(kCrashedText));
  }
  copyToShadows(HudText::StuntScore, shownText(HudText::StuntScore));
}

void HUDScript::slideStuntLine() {
  float delta = controls().delta;
  if (stuntTimer != 0.0f) {
    stuntPos = lerp(stuntPos, 0.0f, delta * 0.01f);
    setText(HudText::StuntScoreSmall, stuntTextPrev);
    copyToShadows(HudText::StuntScoreSmall, stuntTextPrev);
    return;
  }
  stuntPos = lerp(stuntPos, 0.5f, delta * 0.002f);
  if (stuntPos > kClearedSlide) {
    setText(HudText::StuntScore, "");
    stuntTextPrev.clear();
  }
}

void HUDScript::offsetShadows(HudText main, float scale) {
  if (!hasAllShadows(main)) return;
  float offset = kShadowOffset * scale;
  // Right, down, left and up of the text.
  const Vector2 directions[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    Node& shadow = *textNode(hudShadow(main, i));
    Vector3 p = shadow.localPosition();
    if (directions[i].x != 0.0f) p.x = directions[i].x * offset;
    if (directions[i].y != 0.0f) p.y = directions[i].y * offset;
    shadow.setLocalPosition(p);
  }
}

}  // namespace airtime
