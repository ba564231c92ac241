// Retained widgets for menus: components on nodes under a Canvas, laid out, hit by the pointer and drawn by
// the engine every frame (headless too, where only the drawing is left out).
//
// Layout: an element's rectangle is its parent element's (or, directly under the canvas, the screen's) with
// its corners at anchorMin and anchorMax (fractions of the parent, from its top-left) moved by offsetMin and
// offsetMax pixels, then scaled about its centre by the node's local scale (x and y) and moved by the node's local
// position (x pixels right, y pixels up). The first element on a node places the node; the others on it (a
// button's image and text) share its rectangle. An image is drawn turned about its centre by its node's
// rotation about the screen's axis (positive: counter-clockwise); pointer hits ignore the turn. Texts draw at their font
// size times the y scales of their node and its parents under the canvas. The engine lays every canvas out at the start of each frame and again before drawing;
// rebuildLayout() does it at once, for code that reads rect() after changing a layout in the same frame.
//
// Pointer: a finger (or the mouse) that lands on a button and lifts over it clicks it; one that lands on an
// interactable slider drags its value; one that lands in a scroll view drags its content sideways, also when it lands on a
// button there and then moves further than ScrollRect::kDragStart (that button is then not clicked). An
// EventSystem submits a button as the menu code's programmatic click.
#pragma once

#include <string>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/gui.h"
#include "platform/material.h"
#include "platform/node.h"

namespace airtime {

// The root of a set of widgets; canvases with a higher sortingOrder are drawn over lower ones and take the
// pointer first.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  void visitFields(FieldVisitor& f) override;
};

class UiElement : public Component {
 public:
  Vector2 anchorMin{0.0f, 0.0f};
  Vector2 anchorMax{0.0f, 0.0f};
  Vector2 offsetMin{0.0f, 0.0f};
  Vector2 offsetMax{100.0f, 30.0f};

  void visitFields(FieldVisitor& f) override;
  // Screen pixels (x right, y down from the top-left) as of the last layout.
  Rect rect() const { return rect_; }
  // The product of the y scales of the node and its parents under the canvas, as of the last layout.
  float layoutScale() const { return layoutScale_; }
  // Set by the layout.
  void setLayout(Rect rect, float scale) {
    rect_ = rect;
    layoutScale_ = scale;
  }

 private:
  Rect rect_;
  float layoutScale_ = 1.0f;
};

// A coloured rectangle, or a picture (a texture asset, "@textures/NAME.png") tinted by the colour.
class Image final : public UiElement {
 public:
  Color color = Color::white();
  Ref<Texture> sprite;
  void visitFields(FieldVisitor& f) override;
};

class Text final : public UiElement {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 18.0f;  // pixels
  void visitFields(FieldVisitor& f) override;
};

class Button final : public UiElement {
 public:
  bool interactable = true;
  Color color{0.25f, 0.3f, 0.4f, 0.9f};  // drawn when the node has no Image of its own
  Event<> onClick;

  void visitFields(FieldVisitor& f) override;
  // Raises onClick when the button is interactable and live; true when it did.
  bool click();
  // A finger is down on it.
  bool pressed() const { return pressed_; }
  void setPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
};

class Slider final : public UiElement {
 public:
  // False: a display of its value (a fill bar) that the pointer does not drag.
  bool interactable = true;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  // Raised with the new value whenever setValue changes it.
  Event<float> onValueChanged;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  float value() const { return value_; }
  // Clamped to minValue..maxValue (and rounded for wholeNumbers).
  void setValue(float value);
  // The value at a screen x over the slider's rectangle, clamped.
  float valueAt(float screenX) const;
  float normalizedValue() const;

 private:
  float clamped(float value) const;
  float value_ = 0.0f;
};

// A view onto a wider `content` element (a child of its node) that a finger drags sideways. The content stays
// over the view: its left edge no further right than the view's, its right edge no further left.
class ScrollRect final : public UiElement {
 public:
  Ref<UiElement> content;
  static constexpr float kDragStart = 12.0f;  // pixels

  void visitFields(FieldVisitor& f) override;
  // Moves the content sideways by dx pixels, as far as it may go, and lays it out.
  void scrollBy(float dx);
};

// Routes the menu code's programmatic events to widgets.
class EventSystem final : public Component {
 public:
  // The widget submit() acts on.
  Ref<Node> selected;
  void visitFields(FieldVisitor& f) override;
  // Submits the button on target (a click); false when there is none or it does not take it.
  bool submit(Node& target);
  bool submit();
};

// Lays out at once every element under root (a canvas's node or any element's).
void rebuildLayout(Node& root);

}  // namespace airtime
