// Timed control values for headless runs:
//   {"keys": [{"t": 0.0, "accel": 1, "brake": 0, "steer": 0, "lean": [0, 0], "tilt": 0,
//              "axes": {"Roll": 0}, "buttons": ["Boost"]}, {"t": 2.5, "accel": 0, "brake": 1}]}
// A key sets what it lists from game time t on; what it does not list keeps its value. "buttons" holds the
// named buttons down until the next key that has a "buttons" list. accel, brake, steer, lean and tilt go where
// the on-screen controls and the tilt sensor write (touch axes "Accel", "Brake", "Steer", "Lean" and
// "Vertical", "Tilt"); axes and buttons act as the input map's named axes and buttons. "taps" names on-screen
// touch buttons (by their object's name) that a finger presses and lifts off at t; "clicks" names UI buttons
// (by their object's name) clicked at t as a tap would; "guiClicks" names buttons of the immediate-mode GUI (by
// their label) clicked in the first GUI pass from t on. t is in seconds of the run's clock, which game time
// follows while the time scale is 1 (a paused game still takes its keys).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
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
  std::vector<std::string> clicks;
  std::vector<std::string> guiClicks;
};

// The buttons the keys applied by one call name, for the caller to find in the scene.
struct KeyPresses {
  std::vector<std::string> taps;
  std::vector<std::string> clicks;
  std::vector<std::string> guiClicks;
};

class InputScript {
 public:
  // Throws std::runtime_error with "file: /json/path: fault" for a file that cannot be used.
  static InputScript read(const std::filesystem::path& file);

  // Applies every key whose time has come (t <= runTime) and not yet applied; returns the buttons those keys
  // tap and click.
  KeyPresses applyUntil(double runTime, InputState& input);
  // Every touch button some key taps.
  std::vector<std::string> tappedButtons() const;

 private:
  std::vector<InputKey> keys_;
  std::size_t next_ = 0;
  std::vector<std::string> held_;
};

}  // namespace airtime
