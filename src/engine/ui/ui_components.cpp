/*
 * Works out the screen rectangles of UI elements and holds the behaviour of buttons, sliders and
 * scrolling areas. rebuildLayout picks the starting rectangle, and layOut walks down the tree
 * handing each node's result to its elements. Sliders and scrolling work from rect(), so they need
 * a layout to have run first; scrolling changes the content's offsets and lays it out again.
 */
#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace airtime {
namespace {

// Anchors are fractions of the parent and offsets are added to them. In a parent from 0 to 800,
// anchors 0.5 and 0.5 with offsets -50 and 50 give 350 to 450; anchors 0 and 1 with offsets 10 and
// -10 give 10 to 790. Edges that cross give size 0, not a negative one.
Rect place(const UiElement& e, Rect parent) {
  float left = parent.x + e.anchorMin.x * parent.width + e.offsetMin.x;
  float top = parent.y + e.anchorMin.y * parent.height + e.offsetMin.y;
  float right = parent.x + e.anchorMax.x * parent.width + e.offsetMax.x;
  float bottom = parent.y + e.anchorMax.y * parent.height + e.offsetMax.y;
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// A width of 100 at x 350, scaled by 0.5, becomes 50 at x 375.
Rect scaledAboutCentre(Rect r, Vector3 scale) {
  float w = r.width * scale.x, h = r.height * scale.y;
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

// The canvas's own node stands for the screen: its scale does not count.
void layOut(Node& node, Rect parent, float parentScale, bool isCanvas = false) {
  // A node without a UiElement passes its parent's rectangle on unchanged, but its y scale still
  // multiplies into the scale of the nodes below.
  Rect own = parent;
  Vector3 nodeScale = isCanvas ? Vector3::one() : node.localScale();
  float scale = parentScale * nodeScale.y;
  UiElement* first = node.getComponent<UiElement>();
  if (first != nullptr) {
    own = scaledAboutCentre(place(*first, parent), nodeScale);
    if (!isCanvas) {
      // Screen y grows downwards; a node's y grows upwards.
      own.x += node.localPosition().x;
      own.y -= node.localPosition().y;
    }
  }
  // Every element on the node gets the same rectangle, worked out from the first one's anchors and
  // offsets.
  if (first != nullptr)
    for (std::size_t i = 0; i < node.componentCount(); ++i)
      if (auto* e = dynamic_cast<UiElement*>(&node.component(i))) e->setLayout(own, scale);
  for (std::size_t i = 0; i < node.childCount(); ++i) layOut(node.child(i), own, scale);
}

}  // namespace

void Canvas::visitFields(FieldVisitor& f) { field(f, "sortingOrder", sortingOrder); }

void UiElement::visitFields(FieldVisitor& f) {
  field(f, "anchorMin", anchorMin);
  field(f, "anchorMax", anchorMax);
  field(f, "offsetMin", offsetMin);
  field(f, "offsetMax", offsetMax);
}

void Image::visitFields(FieldVisitor& f) {
  UiElement::visitFields(f);
  field(f, "color", color);
  field(f, "sprite", sprite);
}

void Text::visitFields(FieldVisitor& f) {
  UiElement::visitFields(f);
  field(f, "text", text);
  field(f, "color", color);
  field(f, "fontSize", fontSize);
}

void Button::visitFields(FieldVisitor& f) {
  UiElement::visitFields(f);
  field(f, "interactable", interactable);
  field(f, "color", color);
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.raise();
  return true;
}

void Slider::visitFields(FieldVisitor& f) {
  UiElement::visitFields(f);
  field(f, "interactable", interactable);
  field(f, "minValue", minValue);
  field(f, "maxValue", maxValue);
  field(f, "wholeNumbers", wholeNumbers);
  // Goes straight to value_, past setValue, so visiting raises no event; onStart brings it into
  // range.
  field(f, "value", value_);
}

// A value from the scene file starts within range, without a change event.
void Slider::onStart() { value_ = clamped(value_); }

// std::clamp needs lo <= hi, so limits given in reverse are put in order first.
float Slider::clamped(float value) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float v = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float value) {
  float v = clamped(value);
  // Compared after clamping, so dragging on past an end raises nothing more. value_ is set before
  // the event, so a handler that sets the same value again stops here.
  if (v == value_) return;
  value_ = v;
  onValueChanged.raise(v);
}

// With r.x 100 and width 200, screenX 150 gives t 0.25, which is 2.5 in a range of 0 to 10, or 3
// with wholeNumbers. A slider without width gives its minValue end.
float Slider::valueAt(float screenX) const {
  Rect r = rect();
  float t = r.width > 0.0f ? std::clamp((screenX - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  return clamped(minValue + (maxValue - minValue) * t);
}

// Equal limits would divide by zero, so they give 0. Reversed limits work: 7 between 10 and 0 is
// 0.3.
float Slider::normalizedValue() const {
  return maxValue != minValue ? std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void ScrollRect::visitFields(FieldVisitor& f) {
  UiElement::visitFields(f);
  field(f, "content", content);
}

void ScrollRect::scrollBy(float dx) {
  UiElement* c = content.get();
  if (!c) return;
  Rect view = rect(), r = c->rect();
  // A view 300 wide at x 0 lets content 1000 wide move between -700 and 0. Content narrower than
  // the view stays at the view's left edge.
  float lowest = std::min(view.x, view.x + view.width - r.width);
  float x = std::clamp(r.x + dx, lowest, view.x);
  float moved = x - r.x;
  // Both offsets move by the same amount, which keeps the width, and by the clamped distance
  // rather than dx, so no overshoot builds up.
  c->offsetMin.x += moved;
  c->offsetMax.x += moved;
  rebuildLayout(c->node());
}

void EventSystem::visitFields(FieldVisitor& f) { field(f, "selected", selected); }

bool EventSystem::submit(Node& target) {
  if (!target.activeInHierarchy()) return false;
  Button* button = target.getComponent<Button>();
  return button != nullptr && button->click();
}

bool EventSystem::submit() {
  Node* target = selected.get();
  return target != nullptr && submit(*target);
}

void rebuildLayout(Node& root) {
  Gui& gui = root.world().gui();
  Rect parent{0.0f, 0.0f, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())};
  // The screen and scale 1 also serve a root whose direct parent holds no element; nodes further
  // up are not searched.
  float scale = 1.0f;
  bool isCanvas = root.getComponent<Canvas>() != nullptr;
  // Under another element, root sits in that element's rectangle.
  if (!isCanvas)
    if (Node* up = root.parent())
      if (auto* e = up->getComponent<UiElement>()) {
        parent = e->rect();
        scale = e->layoutScale();
      }
  layOut(root, parent, scale, isCanvas);
}

}  // namespace airtime
