/*
 * Reads an input map from JSON and turns held keys and pad controls into the axis and button
 * values of InputState. The parsing helpers throw JsonFieldError with the path of the faulty
 * value, and parseInputMap turns that into an InputMapError with the file's label. InputMapper's
 * setters only record what is held; nothing reaches InputState until update, which should run once
 * per frame because it also advances the key ramps by the time given.
 */
#include "engine/input/input_map.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/input/input_state.h"
#include "engine/log/printable.h"
#include "engine/scene/field_json.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene_file.h"

namespace airtime {
namespace {

using nlohmann::json;

float numberAt(const json& value, const std::string& path, float low, float high) {
  return numberAt(value, path, NumberRange{low, high});
}

// Takes SDL's own key names, such as "Space" or "Left Shift". An unknown name is an error, so a
// typing mistake is reported with its path instead of leaving a control dead.
SDL_Keycode keyAt(const json& value, const std::string& path) {
  std::string name = textAt(value, path);
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) throw JsonFieldError(path, "unknown key name " + inQuotes(name));
  return key;
}

SDL_GameControllerButton padButtonAt(const json& value, const std::string& path) {
  std::string name = textAt(value, path);
  SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID)
    throw JsonFieldError(path, "unknown game-controller button " + inQuotes(name));
  return button;
}

SDL_GameControllerAxis padAxisAt(const json& value, const std::string& path) {
  std::string name = textAt(value, path);
  SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  if (axis == SDL_CONTROLLER_AXIS_INVALID) throw JsonFieldError(path, "unknown game-controller axis " + inQuotes(name));
  return axis;
}

// Each element gets its index in the path, so a fault in the third key of an axis is reported
// under "/positive/2".
template <typename T, typename Read>
std::vector<T> listAt(const json& value, const std::string& path, Read read) {
  if (!value.is_array()) throw JsonFieldError(path, "expected a list of names, got " + describeJson(value));
  std::vector<T> out;
  for (std::size_t i = 0; i < value.size(); ++i) out.push_back(read(value[i], path + "/" + std::to_string(i)));
  return out;
}

// Keys left out keep the defaults of InputMap::Axis. A new setting has to be added to kKeys as
// well as read below.
InputMap::Axis axisAt(const std::string& name, const json& j, const std::string& path) {
  constexpr std::string_view kKeys[] = {"positive",    "negative",    "padAxis",     "padNegativeAxis",
                                        "invert",      "padPositive", "padNegative", "sensitivity",
                                        "gravity",     "deadZone"};
  checkKeys(j, path, kKeys, "an axis");
  InputMap::Axis axis;
  axis.name = name;
  if (const json* v = member(j, "positive")) axis.positive = listAt<SDL_Keycode>(*v, path + "/positive", keyAt);
  if (const json* v = member(j, "negative")) axis.negative = listAt<SDL_Keycode>(*v, path + "/negative", keyAt);
  if (const json* v = member(j, "padAxis")) axis.padAxis = padAxisAt(*v, path + "/padAxis");
  if (const json* v = member(j, "padNegativeAxis")) axis.padNegativeAxis = padAxisAt(*v, path + "/padNegativeAxis");
  if (const json* v = member(j, "invert")) {
    if (!v->is_boolean()) throw JsonFieldError(path + "/invert", "expected true or false, got " + describeJson(*v));
    axis.invert = v->get<bool>();
  }
  if (const json* v = member(j, "padPositive"))
    axis.padPositive = listAt<SDL_GameControllerButton>(*v, path + "/padPositive", padButtonAt);
  if (const json* v = member(j, "padNegative"))
    axis.padNegative = listAt<SDL_GameControllerButton>(*v, path + "/padNegative", padButtonAt);
  // The lower limit is above 0 because a rate of 0 would never let the key value move; the same
  // holds for gravity.
  if (const json* v = member(j, "sensitivity")) axis.sensitivity = numberAt(*v, path + "/sensitivity", 0.001f, 1e6f);
  if (const json* v = member(j, "gravity")) axis.gravity = numberAt(*v, path + "/gravity", 0.001f, 1e6f);
  // Stays below 1 because padValue divides by 1 - deadZone.
  if (const json* v = member(j, "deadZone")) axis.deadZone = numberAt(*v, path + "/deadZone", 0.0f, 0.99f);
  return axis;
}

InputMap::Button buttonAt(const std::string& name, const json& j, const std::string& path) {
  constexpr std::string_view kKeys[] = {"keys", "pad", "padAxis", "threshold"};
  checkKeys(j, path, kKeys, "a button");
  InputMap::Button button;
  button.name = name;
  if (const json* v = member(j, "keys")) button.keys = listAt<SDL_Keycode>(*v, path + "/keys", keyAt);
  if (const json* v = member(j, "pad")) button.pad = listAt<SDL_GameControllerButton>(*v, path + "/pad", padButtonAt);
  if (const json* v = member(j, "padAxis")) button.padAxis = padAxisAt(*v, path + "/padAxis");
  // Stays above 0 because update compares with >=, and a resting axis at 0 would otherwise count
  // as pressed.
  if (const json* v = member(j, "threshold")) button.threshold = numberAt(*v, path + "/threshold", 0.01f, 1.0f);
  return button;
}

// A missing section gives an empty list. The entries come in the JSON object's order, which for
// nlohmann::json is sorted by name, not the order in the file.
template <typename T, typename Read>
std::vector<T> sectionAt(const json& document, std::string_view key, Read read) {
  std::vector<T> out;
  const json* section = member(document, key);
  if (!section) return out;
  std::string path = "/" + std::string(key);
  if (!section->is_object()) throw JsonFieldError(path, "expected an object of names, got " + describeJson(*section));
  for (const auto& [name, value] : section->items()) out.push_back(read(name, value, jsonPath(path, name)));
  return out;
}

// Moves by at most maxStep and lands exactly on the target: from 0.98 towards 1 with a step of
// 0.05 it gives 1, not 1.03.
float towards(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

// False for an empty list, so a control without bindings counts as not held.
template <typename T>
bool any(const std::vector<T>& items, auto isDown) {
  return std::any_of(items.begin(), items.end(), isDown);
}

}  // namespace

// The pointer leads into the axes vector and is valid only while that vector is unchanged.
const InputMap::Axis* InputMap::findAxis(std::string_view name) const {
  for (const Axis& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

const InputMap::Button* InputMap::findButton(std::string_view name) const {
  for (const Button& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

InputMap parseInputMap(const json& document, const std::string& label) {
  try {
    constexpr std::string_view kKeys[] = {"axes", "buttons", "touchAxes"};
    checkKeys(document, "", kKeys, "an input map");
    InputMap map;
    map.axes = sectionAt<InputMap::Axis>(document, "axes", axisAt);
    map.buttons = sectionAt<InputMap::Button>(document, "buttons", buttonAt);
    map.touchAxes = sectionAt<InputMap::Axis>(document, "touchAxes", axisAt);
    // update sets a button under each axis's name, so a real button of that name would overwrite
    // it. Touch axes are not checked, as they set no button.
    for (const InputMap::Axis& a : map.axes)
      if (map.findButton(a.name))
        throw JsonFieldError(jsonPath("/buttons", a.name), "the name is an axis as well as a button");
    return map;
  } catch (const JsonFieldError& e) {
    // An empty path means the document itself and is shown as "/".
    throw InputMapError(printable(label) + ": " + (e.path().empty() ? std::string("/") : printable(e.path(), 200)) +
                        ": " + printable(e.what()));
  }
}

// Failures to read the file and faults in its content both reach the caller as InputMapError.
InputMap readInputMap(const std::filesystem::path& file) {
  json document;
  try {
    document = readJsonFile(file, file.string());
  } catch (const SceneFileError& e) {
    throw InputMapError(e.what());
  }
  return parseInputMap(document, file.string());
}

// The sizes are taken from map_ because map has been moved from, so map_ must be declared before
// the two vectors. Their entries match the axes by index and hold each axis's key value between
// updates.
InputMapper::InputMapper(InputMap map)
    : map_(std::move(map)), keyAxes_(map_.axes.size(), 0.0f), keyTouchAxes_(map_.touchAxes.size(), 0.0f) {}

// Held keys form a set, so repeated key-down events change nothing and one release is enough.
void InputMapper::setKey(SDL_Keycode key, bool down) {
  if (down) keys_.insert(key);
  else keys_.erase(key);
}

void InputMapper::setPadAxis(SDL_GameControllerAxis axis, float value) {
  // The axis becomes an array index below, so SDL's invalid value and anything past the last axis
  // are dropped.
  if (axis > SDL_CONTROLLER_AXIS_INVALID && axis < SDL_CONTROLLER_AXIS_MAX)
    padAxes_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputMapper::setPadButton(SDL_GameControllerButton button, bool down) {
  if (down) padButtons_.insert(button);
  else padButtons_.erase(button);
}

// The ramped key values are kept, so the axes return to 0 at their gravity over the next updates
// instead of jumping.
void InputMapper::releaseKeys() { keys_.clear(); }

// Pad values are not ramped, so the pad's share of every axis is 0 at the next update.
void InputMapper::releasePad() {
  padAxes_.fill(0.0f);
  padButtons_.clear();
}

// Advances keyValue by one time step and returns it or the pad's value, whichever is larger in
// size. With a sensitivity of 3, a key held for 0.1 seconds takes it from 0 to 0.3. Opposite keys
// cancel to a target of 0, so the value then falls at gravity, as after a release.
float InputMapper::step(const InputMap::Axis& axis, float& keyValue, float seconds) const {
  auto keyDown = [this](SDL_Keycode k) { return keys_.contains(k); };
  float target = (any(axis.positive, keyDown) ? 1.0f : 0.0f) - (any(axis.negative, keyDown) ? 1.0f : 0.0f);
  float rate = target == 0.0f ? axis.gravity : axis.sensitivity;
  // A negative time would make towards step away from the target, so it counts as 0.
  keyValue = towards(keyValue, target, rate * std::max(seconds, 0.0f));
  float pad = padValue(axis);
  return std::abs(pad) > std::abs(keyValue) ? pad : keyValue;
}

float InputMapper::padValue(const InputMap::Axis& axis) const {
  auto read = [this](SDL_GameControllerAxis a) {
    // An unset axis is -1 in SDL and must not be used as an index.
    return a == SDL_CONTROLLER_AXIS_INVALID ? 0.0f : padAxes_[static_cast<std::size_t>(a)];
  };
  float value = 0.0f;
  if (axis.padAxis != SDL_CONTROLLER_AXIS_INVALID || axis.padNegativeAxis != SDL_CONTROLLER_AXIS_INVALID) {
    float raw = read(axis.padAxis);
    if (axis.invert) raw = -raw;
    // Two one-sided axes, such as the triggers, combine into one: 0.8 on padAxis and 0.3 on
    // padNegativeAxis give 0.5. invert has turned only padAxis.
    raw = std::clamp(raw - read(axis.padNegativeAxis), -1.0f, 1.0f);
    float size = std::abs(raw);
    // Rescales what lies beyond the dead zone, so the value starts from 0 at its edge and still
    // reaches 1. With a dead zone of 0.2, -0.6 becomes -(0.4 / 0.8) = -0.5.
    if (size > axis.deadZone) value = std::copysign((size - axis.deadZone) / (1.0f - axis.deadZone), raw);
  }
  auto buttonDown = [this](SDL_GameControllerButton b) { return padButtons_.contains(b); };
  float buttons = (any(axis.padPositive, buttonDown) ? 1.0f : 0.0f) - (any(axis.padNegative, buttonDown) ? 1.0f : 0.0f);
  // Pad buttons count as a full 1 or -1 and beat a partly pushed stick; opposite buttons cancel to
  // 0 and leave the stick's value.
  return std::clamp(std::abs(buttons) > std::abs(value) ? buttons : value, -1.0f, 1.0f);
}

void InputMapper::update(float seconds, InputState& input) {
  auto keyDown = [this](SDL_Keycode k) { return keys_.contains(k); };
  auto buttonDown = [this](SDL_GameControllerButton b) { return padButtons_.contains(b); };
  // An axis driven by keys or pad buttons is held as a button of its name (a stick moves it without); the map
  // has no button of an axis's name.
  for (std::size_t i = 0; i < map_.axes.size(); ++i) {
    const InputMap::Axis& axis = map_.axes[i];
    // step changes the stored key value, so it must be called just once per axis in an update.
    input.setAxis(axis.name, step(axis, keyAxes_[i], seconds));
    input.setButton(axis.name, any(axis.positive, keyDown) || any(axis.negative, keyDown) ||
                                   any(axis.padPositive, buttonDown) || any(axis.padNegative, buttonDown));
  }
  for (std::size_t i = 0; i < map_.touchAxes.size(); ++i)
    input.setTouchAxis(map_.touchAxes[i].name, step(map_.touchAxes[i], keyTouchAxes_[i], seconds));
  for (const InputMap::Button& b : map_.buttons) {
    bool down = any(b.keys, keyDown) || any(b.pad, buttonDown);
    // Compares the raw axis value, with no dead zone or inversion, so with a positive threshold
    // only a push in the positive direction presses the button.
    if (b.padAxis != SDL_CONTROLLER_AXIS_INVALID)
      down = down || padAxes_[static_cast<std::size_t>(b.padAxis)] >= b.threshold;
    input.setButton(b.name, down);
  }
}

}  // namespace airtime
