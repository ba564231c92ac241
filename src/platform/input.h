// Player input as game code sees it: named axes and buttons (from the input map), the touches and the mouse,
// and the on-screen touch controls (their named axes and their buttons' release events). The window fills
// these from keys, pads, touches and the mouse; headless runs from a file.
#pragma once

#include <string_view>

#include "platform/vector.h"

namespace airtime {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen (the mouse's left button stands in for one on the desktop). A touch that lands
// and lifts within one frame is seen as Began in that frame and Ended in the next.
struct Touch {
  long long fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // screen pixels from the bottom-left, as Camera::screenPointToRay takes them
  Vector2 deltaPosition;  // moved since the previous frame
};

class Input {
 public:
  virtual ~Input() = default;
  // -1..1; 0 for a name the input map does not know.
  virtual float axis(std::string_view name) const = 0;
  // Down now.
  virtual bool held(std::string_view name) const = 0;
  // Went down since the previous frame.
  virtual bool pressed(std::string_view name) const = 0;
  // Went up since the previous frame.
  virtual bool released(std::string_view name) const = 0;
  // An axis of the on-screen touch controls ("Lean", "Vertical"); 0 for an unknown name.
  virtual float touchAxis(std::string_view name) const = 0;
  // True for the one frame in which the on-screen touch button on the object of this name was let go.
  virtual bool touchButtonReleased(std::string_view name) const = 0;

  // The touches of this frame, 0 <= index < touchCount().
  virtual int touchCount() const = 0;
  virtual Touch touch(int index) const = 0;

  // Mouse buttons: 0 left, 1 right, 2 middle. Held now; went down / up since the previous frame.
  virtual bool mouseButton(int button) const = 0;
  virtual bool mouseButtonDown(int button) const = 0;
  virtual bool mouseButtonUp(int button) const = 0;
  // Screen pixels from the bottom-left.
  virtual Vector2 mousePosition() const = 0;
};

}  // namespace airtime
