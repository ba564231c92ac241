// The input map: which keys and game-controller controls drive each named axis and button, read from a JSON
// file (assets/input_map.json), and the translator that turns the state of keys and pads into InputState
// values each frame.
//
//   {"axes": {"Accel": {"positive": ["W", "Up"], "negative": ["S", "Down"],
//                       "padAxis": "righttrigger", "padNegativeAxis": "lefttrigger",
//                       "sensitivity": 3, "gravity": 3, "deadZone": 0.05},
//             "Vertical": {"positive": ["I"], "negative": ["K"], "padAxis": "lefty", "invert": true},
//             "Roll": {"positive": ["L"], "negative": ["J"],
//                      "padPositive": ["rightshoulder"], "padNegative": ["leftshoulder"]}, ...},
//    "buttons": {"EBrake": {"keys": ["Space"], "pad": ["a"], "padAxis": "righttrigger"}, ...},
//    "touchAxes": {"Tilt": {"positive": ["E"], "negative": ["Q"], "sensitivity": 2, "gravity": 2}}}
//
// Keys are SDL key names (SDL_GetKeyFromName), pad controls SDL game-controller names. A keyboard axis
// moves towards its target (+1, -1, or 0 when opposite keys are both down or none is) at `sensitivity`
// units per second, and back to 0 at `gravity`; a pad axis is read directly, 0 inside its dead zone and
// rescaled beyond it. A second pad axis (`padNegativeAxis`, a trigger) pulls the axis the other way, so two
// triggers make one axis. An axis reads whichever of keys and pad is further from 0. While one of its keys or
// pad buttons is down, the axis's name is also held as a button.
#pragma once

#include <array>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json_fwd.hpp>

namespace airtime {

class InputState;

// An input map file that cannot be used. what() is one line: file, JSON path, fault.
class InputMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputMap {
  struct Axis {
    std::string name;
    std::vector<SDL_Keycode> positive;
    std::vector<SDL_Keycode> negative;
    SDL_GameControllerAxis padAxis = SDL_CONTROLLER_AXIS_INVALID;
    bool invert = false;
    SDL_GameControllerAxis padNegativeAxis = SDL_CONTROLLER_AXIS_INVALID;  // subtracted from padAxis
    std::vector<SDL_GameControllerButton> padPositive;
    std::vector<SDL_GameControllerButton> padNegative;
    float sensitivity = 3.0f;  // units per second towards a held key's target
    float gravity = 3.0f;      // units per second back to 0 once the keys are up
    float deadZone = 0.2f;     // of the pad axis
  };
  struct Button {
    std::string name;
    std::vector<SDL_Keycode> keys;
    std::vector<SDL_GameControllerButton> pad;
    SDL_GameControllerAxis padAxis = SDL_CONTROLLER_AXIS_INVALID;  // a trigger used as a button
    float threshold = 0.5f;
  };
  std::vector<Axis> axes;
  std::vector<Button> buttons;
  std::vector<Axis> touchAxes;  // written with InputState::setTouchAxis (keys standing in for tilt, ...)

  const Axis* findAxis(std::string_view name) const;
  const Button* findButton(std::string_view name) const;
};

// Reads an input map from a parsed document; `label` names the file in errors.
InputMap parseInputMap(const nlohmann::json& document, const std::string& label);
// Reads and parses an input map file.
InputMap readInputMap(const std::filesystem::path& file);

// Keys and pad controls as they are now, turned into axis and button values through a map.
class InputMapper {
 public:
  explicit InputMapper(InputMap map);

  void setKey(SDL_Keycode key, bool down);
  // -1..1, as SDL's raw -32768..32767 divided by 32767.
  void setPadAxis(SDL_GameControllerAxis axis, float value);
  void setPadButton(SDL_GameControllerButton button, bool down);
  // Every key and pad control up and centred (focus lost, pad removed).
  void releaseKeys();
  void releasePad();

  // Moves the keyboard axes on by `seconds` and writes every mapped axis, button and touch axis.
  void update(float seconds, InputState& input);

  const InputMap& map() const { return map_; }

 private:
  float step(const InputMap::Axis& axis, float& keyValue, float seconds) const;
  float padValue(const InputMap::Axis& axis) const;

  InputMap map_;
  std::set<SDL_Keycode> keys_;
  std::array<float, SDL_CONTROLLER_AXIS_MAX> padAxes_{};
  std::set<int> padButtons_;
  std::vector<float> keyAxes_;       // the ramped keyboard value of each axis
  std::vector<float> keyTouchAxes_;  // and of each touch axis
};

}  // namespace airtime
