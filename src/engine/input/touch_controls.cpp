/*
 * The behaviour of the on-screen controls, apart from finding fingers and drawing. The base class
 * tracks the one finger that holds a control and passes its position to the derived class's
 * follow, land and letGo, which turn it into a pedal, steering, stick or button state. Points and
 * areas are in pixels with y running down.
 */
#include "platform/touch_controls.h"

#include <algorithm>

namespace airtime {
namespace {

bool inside(Vector2 p, Rect r) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

}  // namespace

void TouchControl::visitFields(FieldVisitor& f) {
  field(f, "areaMin", areaMin);
  field(f, "areaMax", areaMax);
  field(f, "label", label);
}

// Scales the area's fractions to pixels: (0.5, 0.25) to (0.75, 0.5) on 1280 x 720 gives x 640, y
// 180, width 320, height 180.
Rect TouchControl::screenArea(int screenWidth, int screenHeight) const {
  auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  return {areaMin.x * w, areaMin.y * h, (areaMax.x - areaMin.x) * w, (areaMax.y - areaMin.y) * h};
}

void TouchControl::press(long long finger, Vector2 point, Rect area) {
  finger_ = finger;
  // Position before landing, so handlers raised by land() find the control's state up to date.
  follow(point, area);
  land();
}

void TouchControl::drag(Vector2 point, Rect area) {
  if (finger_) follow(point, area);
}

void TouchControl::release(bool lifted, Vector2 point, Rect area) {
  if (!finger_) return;
  finger_.reset();
  letGo(lifted, inside(point, area));
}

void TouchPedal::visitFields(FieldVisitor& f) {
  TouchControl::visitFields(f);
  field(f, "axis", axis);
}
void TouchPedal::follow(Vector2 point, Rect area) { over_ = inside(point, area); }
void TouchPedal::letGo(bool, bool) { over_ = false; }

void TouchSteer::visitFields(FieldVisitor& f) {
  TouchControl::visitFields(f);
  field(f, "axis", axis);
}
void TouchSteer::follow(Vector2 point, Rect area) {
  float half = area.width * 0.5f;
  // With the area at x 100 and 200 wide, a point at 250 gives 0.5. Past the edges it holds at -1
  // or 1, and a zero width gives 0.
  value_ = half > 0.0f ? std::clamp((point.x - (area.x + half)) / half, -1.0f, 1.0f) : 0.0f;
}
void TouchSteer::letGo(bool, bool) { value_ = 0.0f; }

void TouchStick::visitFields(FieldVisitor& f) {
  TouchControl::visitFields(f);
  field(f, "axisX", axisX);
  field(f, "axisY", axisY);
}
void TouchStick::follow(Vector2 point, Rect area) {
  float radius = std::min(area.width, area.height) * 0.5f;
  if (radius <= 0.0f) {
    value_ = {};
    return;
  }
  // Screen y runs down; the stick's y runs up.
  Vector2 offset{(point.x - (area.x + area.width * 0.5f)) / radius, ((area.y + area.height * 0.5f) - point.y) / radius};
  float length = offset.magnitude();
  // Pulled back to the unit circle with its direction kept: (1.5, 2) has length 2.5 and becomes
  // (0.6, 0.8).
  value_ = length > 1.0f ? Vector2{offset.x / length, offset.y / length} : offset;
}
void TouchStick::letGo(bool, bool) { value_ = {}; }

// Raises both events without a finger and leaves releasedNow_ alone.
void TouchButton::tap() {
  onPressed.raise();
  onReleased.raise();
}

void TouchButton::land() { onPressed.raise(); }
void TouchButton::follow(Vector2 point, Rect area) { over_ = inside(point, area); }
void TouchButton::letGo(bool lifted, bool over) {
  over_ = false;
  // Sliding off before lifting, or a cancelled touch, counts as no click.
  if (lifted && over) {
    releasedNow_ = true;
    onReleased.raise();
  }
}

}  // namespace airtime
