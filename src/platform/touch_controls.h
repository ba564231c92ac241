// The on-screen touch controls: pedals, a steering bar, a lean stick and buttons, placed on the screen by
// scene data (a control's area is a fraction of the screen, from its top-left corner). The engine's touch
// overlay hands each control the finger that lands on it, writes their values to the touch axes and raises
// the buttons' events; it shows them on touch screens (or with `airtime --touch`).
//
// A control keeps the finger that landed on it until that finger lifts or is cancelled; other fingers do not
// take it over. Pedals and buttons count as pressed only while their finger is over them; the steering bar
// and the stick follow their finger anywhere and clamp at their edges.
#pragma once

#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/gui.h"

namespace airtime {

class TouchControl : public Component {
 public:
  Vector2 areaMin{0.0f, 0.0f};   // top-left corner, fractions of the screen
  Vector2 areaMax{0.1f, 0.1f};   // bottom-right corner
  std::string label;

  void visitFields(FieldVisitor& f) override;

  // The area in pixels of a screen this size (x right, y down from the top-left).
  Rect screenArea(int screenWidth, int screenHeight) const;
  // A finger is on the control.
  bool held() const { return finger_.has_value(); }
  std::optional<long long> finger() const { return finger_; }

  // Driven by the touch overlay with points in the same pixels as screenArea.
  // A finger landed on the control.
  void press(long long finger, Vector2 point, Rect area);
  // Its finger is at point this frame.
  void drag(Vector2 point, Rect area);
  // Its finger lifted at point (lifted), or was cancelled.
  void release(bool lifted, Vector2 point, Rect area);

 protected:
  // After a finger landed and was followed once.
  virtual void land() {}
  virtual void follow(Vector2 point, Rect area) = 0;
  virtual void letGo(bool lifted, bool over) = 0;

 private:
  std::optional<long long> finger_;
};

// A pedal: its axis reads 1 while its finger is over it, else 0.
class TouchPedal final : public TouchControl {
 public:
  std::string axis = "Accel";

  void visitFields(FieldVisitor& f) override;
  float value() const { return over_ ? 1.0f : 0.0f; }

 protected:
  void follow(Vector2 point, Rect area) override;
  void letGo(bool lifted, bool over) override;

 private:
  bool over_ = false;
};

// A horizontal steering bar: -1 at its left edge, 0 in the middle, +1 at its right edge; 0 once let go.
class TouchSteer final : public TouchControl {
 public:
  std::string axis = "Steer";

  void visitFields(FieldVisitor& f) override;
  float value() const { return value_; }

 protected:
  void follow(Vector2 point, Rect area) override;
  void letGo(bool lifted, bool over) override;

 private:
  float value_ = 0.0f;
};

// A stick centred in its area: the finger's offset from the centre over half the area's smaller side, held
// within the unit circle, x right and y up; (0, 0) once let go.
class TouchStick final : public TouchControl {
 public:
  std::string axisX = "Lean";
  std::string axisY = "Vertical";

  void visitFields(FieldVisitor& f) override;
  Vector2 value() const { return value_; }

 protected:
  void follow(Vector2 point, Rect area) override;
  void letGo(bool lifted, bool over) override;

 private:
  Vector2 value_;
};

// A button, named by its object: onPressed when a finger lands on it, onReleased when that finger lifts over
// it (the release event; Input::touchButtonReleased(object name) is true for that one frame). A finger that
// slides off or is cancelled lets the button go without a release event.
class TouchButton final : public TouchControl {
 public:
  Event<> onPressed;
  Event<> onReleased;

  // A finger that lands on the button and lifts at once (for scripted input): onPressed, then onReleased.
  void tap();

  bool pressedOver() const { return over_; }
  // Raised in this frame.
  bool releasedNow() const { return releasedNow_; }
  // Start of a frame: the last frame's release event is over.
  void newFrame() { releasedNow_ = false; }

 protected:
  void land() override;
  void follow(Vector2 point, Rect area) override;
  void letGo(bool lifted, bool over) override;

 private:
  bool over_ = false;
  bool releasedNow_ = false;
};

}  // namespace airtime
