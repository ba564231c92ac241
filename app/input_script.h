// Timed control values for headless runs:
//   {"keys": [{"t": 0.0, "accel": 1, "brake": 0, "steer": 0, "lean": [0, 0], "tilt": 0,
//              "axes": {"Roll": 0}, "buttons": ["Boost"]}, {"t": 2.5, "accel": 0, "brake": 1}]}
// A key sets what it lists from game time t on; what it does not list keeps its value. "buttons" holds the
// named buttons down until the next key that has a "buttons" list. accel, brake, steer, lean and tilt go where
// the on-screen controls and the tilt sensor write (touch axes "Accel", "Brake", "Steer", "Lean" and
// "Vertical", "Tilt"); axes and buttons act as the input map's named axes and buttons. "taps" names on-screen
// touch buttons (by their object's name) that a finger presses and lifts off at t. "guiClicks" names buttons of
// the immediate-mode GUI (by their label) that are clicked in the first GUI pass from t on.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vector.h"

namespace airtime {

class InputState;

struct InputKey {
  double t = 0.0;
  std::map<std::string, float> touchAxes;
  std::map<std::string, float> axes;
  std::optional<std::vector<std::string>> buttons;
  std::vector<std::string> taps;
  std::vector<std::string> guiClicks;
};

class InputScript {
 public:
  // Throws std::runtime_error with "file: /json/path: fault" for a file that cannot be used.
  static InputScript read(const std::filesystem::path& file);

  // Applies every key whose time has come (t <= gameTime) and not yet applied; returns the touch buttons
  // those keys tap, for the caller to find in the scene.
  std::vector<std::string> applyUntil(double gameTime, InputState& input);
  // Every touch button some key taps.
  std::vector<std::string> tappedButtons() const;
  // The GUI button labels of the keys applied since the last call.
  std::vector<std::string> takeGuiClicks() { return std::exchange(guiClicks_, {}); }

 private:
  std::vector<InputKey> keys_;
  std::size_t next_ = 0;
  std::vector<std::string> held_;
  std::vector<std::string> guiClicks_;
};

}  // namespace airtime
