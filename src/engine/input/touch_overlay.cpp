/*
 * Connects the frame's touches to the touch controls in the world and draws those controls. Each
 * frame it hands every touch to the control its finger holds, or on landing to the topmost free
 * control under it, then writes the resulting axes and button releases back into InputState. It
 * reads touches that must already be published for the frame. Which finger holds what is kept in
 * the controls themselves, so the overlay carries no touch state between frames.
 */
#include "engine/input/touch_overlay.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/gui/gui_state.h"
#include "engine/input/input_state.h"
#include "platform/node.h"
#include "platform/touch_controls.h"
#include "platform/world.h"

namespace airtime {
namespace {

bool insideArea(Vector2 p, Rect r) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

const Color kFill{1.0f, 1.0f, 1.0f, 0.18f};
const Color kFillHeld{1.0f, 0.85f, 0.3f, 0.45f};
const Color kEdge{1.0f, 1.0f, 1.0f, 0.6f};
const Color kKnob{1.0f, 1.0f, 1.0f, 0.55f};
const Color kText{1.0f, 1.0f, 1.0f, 0.9f};

}  // namespace

void TouchOverlay::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Turned off, the controls let their fingers go and their axes rest.
  if (!enabled) {
    std::vector<TouchControl*> controls = liveControls();
    // Not lifted, so buttons let go without raising onReleased.
    for (TouchControl* c : controls) c->release(false, {}, {});
    // Has to happen here, because beginFrame returns early once disabled and the axes would keep
    // their last values.
    publish(controls);
  }
}

// Gathered afresh for each use, so no pointer to a control is held from one frame to the next. The
// order matters: render draws in it and routeTouches searches it backwards.
std::vector<TouchControl*> TouchOverlay::liveControls() {
  std::vector<TouchControl*> controls;
  for (TouchControl* control : world_.liveComponents<TouchControl>()) controls.push_back(control);
  return controls;
}

void TouchOverlay::beginFrame() {
  if (!enabled_) return;
  std::vector<TouchControl*> controls = liveControls();
  // Before routing, which may set a button's releasedNow for publish to read.
  for (TouchControl* c : controls)
    if (auto* button = dynamic_cast<TouchButton*>(c)) button->newFrame();
  routeTouches(controls);
  publish(controls);
}

void TouchOverlay::routeTouches(const std::vector<TouchControl*>& controls) {
  int w = gui_.screenWidth(), h = gui_.screenHeight();
  // Touches count y from the bottom and control areas from the top.
  auto fromTop = [h](Vector2 p) { return Vector2{p.x, static_cast<float>(h) - p.y}; };
  std::vector<bool> followed(controls.size(), false);
  for (int i = 0; i < input_.touchCount(); ++i) {
    Touch t = input_.touch(i);
    Vector2 point = fromTop(t.position);
    // controls.size() stands for no owner.
    std::size_t owner = controls.size();
    for (std::size_t k = 0; k < controls.size(); ++k)
      if (controls[k]->finger() == t.fingerId) owner = k;
    if (owner == controls.size()) {
      if (t.phase != TouchPhase::Began) continue;  // a finger counts only on the control it landed on
      // The control drawn last is on top.
      for (std::size_t k = controls.size(); k-- > 0;) {
        Rect area = controls[k]->screenArea(w, h);
        // A held control is passed over, so a second finger on it can reach a free control
        // underneath.
        if (!controls[k]->held() && insideArea(point, area)) {
          controls[k]->press(t.fingerId, point, area);
          // Without this mark the loop at the end would release the control in the very frame it
          // was pressed.
          followed[k] = true;
          break;
        }
      }
      continue;
    }
    TouchControl& c = *controls[owner];
    Rect area = c.screenArea(w, h);
    // The holding finger keeps its control even outside the area, so a steer or stick can be
    // dragged past its edge.
    followed[owner] = true;
    if (t.phase == TouchPhase::Ended) c.release(true, point, area);
    else if (t.phase == TouchPhase::Cancelled) c.release(false, point, area);
    else c.drag(point, area);
  }
  // A finger that is gone without ending (the touches were reset) lets its control go.
  for (std::size_t k = 0; k < controls.size(); ++k)
    if (controls[k]->held() && !followed[k]) controls[k]->release(false, {}, {});
}

void TouchOverlay::publish(const std::vector<TouchControl*>& controls) {
  // Where controls share an axis, the one pushed further wins.
  std::map<std::string, float> axes;
  // Compares by size, not sign: -0.4 beats 0.3, and on a tie the first control's value stays.
  // Controls with no axis name are left out.
  auto offer = [&axes](const std::string& name, float value) {
    if (name.empty()) return;
    auto [it, added] = axes.emplace(name, value);
    if (!added && std::abs(value) > std::abs(it->second)) it->second = value;
  };
  for (TouchControl* c : controls) {
    if (auto* pedal = dynamic_cast<TouchPedal*>(c)) offer(pedal->axis, pedal->value());
    else if (auto* steer = dynamic_cast<TouchSteer*>(c)) offer(steer->axis, steer->value());
    else if (auto* stick = dynamic_cast<TouchStick*>(c)) {
      offer(stick->axisX, stick->value().x);
      offer(stick->axisY, stick->value().y);
    } else if (auto* button = dynamic_cast<TouchButton*>(c); button && button->releasedNow()) {
      // Game code asks for a release by the name of the button's node, not by its label.
      input_.addTouchButtonRelease(c->node().name());
    }
  }
  // Resting controls write their 0 as well, which brings an axis back after a release. The write
  // replaces any value the axis already had this frame.
  for (const auto& [name, value] : axes) input_.setTouchAxis(name, value);
}

void TouchOverlay::render() {
  if (!enabled_) return;
  int w = gui_.screenWidth(), h = gui_.screenHeight();
  for (TouchControl* c : liveControls()) {
    Rect area = c->screenArea(w, h);
    bool active = c->held();
    if (auto* stick = dynamic_cast<TouchStick*>(c)) {
      float radius = std::min(area.width, area.height) * 0.5f;
      Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
      gui_.shape({GuiShape::Kind::Circle, {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius},
                  active ? kFillHeld : kFill, {}, 0, 0});
      // The knob travels radius - knob, so at full push it touches the rim from inside: with
      // radius 50 the knob's is 20 and it moves up to 30. Its y is subtracted because the stick's
      // y runs up and the screen's down.
      float knob = radius * 0.4f;
      Vector2 at{centre.x + stick->value().x * (radius - knob), centre.y - stick->value().y * (radius - knob)};
      gui_.shape({GuiShape::Kind::Circle, {at.x - knob, at.y - knob, 2 * knob, 2 * knob}, kKnob, {}, 0, 0});
    } else if (auto* steer = dynamic_cast<TouchSteer*>(c)) {
      gui_.shape({GuiShape::Kind::Box, area, active ? kFillHeld : kFill, {}, area.height * 0.5f, 0});
      float knob = area.height * 0.8f;
      // Half the free width is the travel to each side. In an area 200 by 50 the knob is 40 across
      // and moves 80, so at 1 its right edge meets the area's.
      float x = area.x + area.width * 0.5f + steer->value() * (area.width - knob) * 0.5f;
      gui_.shape({GuiShape::Kind::Circle, {x - knob * 0.5f, area.y + (area.height - knob) * 0.5f, knob, knob}, kKnob,
                  {}, 0, 0});
    } else {
      auto* pedal = dynamic_cast<TouchPedal*>(c);
      auto* button = dynamic_cast<TouchButton*>(c);
      // Lit by effect and not by touch alone: a button whose finger has slid off looks unpressed,
      // as lifting there would not count.
      bool down = (pedal && pedal->value() > 0) || (button && button->pressedOver());
      gui_.shape({GuiShape::Kind::Box, area, down ? kFillHeld : kFill, {}, 12, 0});
      gui_.shape({GuiShape::Kind::Frame, area, kEdge, {}, 12, 0});
    }
    // Drawn last so the text lies over the control's shapes.
    if (!c->label.empty()) gui_.shape({GuiShape::Kind::Text, area, kText, c->label, 0, 22});
  }
}

}  // namespace airtime
