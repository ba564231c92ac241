/*
 * Reads a JSON file of timed keys and plays them into an InputState. read checks the whole file up
 * front and throws on the first fault, so applyUntil works from checked keys in time order.
 * applyUntil moves next_ forward over keys_, writing axes and held buttons itself and handing taps
 * and clicks back to the caller. Each key is applied once; a call with an earlier time replays
 * nothing.
 */
#include "input_script.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/input_state.h"
#include "engine/log/printable.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene_file.h"

namespace airtime {
namespace {

using nlohmann::json;

// A control given as one number: its key in the file, the touch axis it sets, and its limits, both
// included.
struct Range {
  const char* name;
  const char* touchAxis;
  float lo, hi;
};
constexpr Range kScalars[] = {
    {"accel", "Accel", -1, 1}, {"brake", "Brake", 0, 1}, {"steer", "Steer", -1, 1}, {"tilt", "Tilt", -1, 1}};

}  // namespace

InputScript InputScript::read(const std::filesystem::path& file) {
  std::string label = file.string();
  json doc;
  try {
    doc = readJsonFile(file, label);
  } catch (const SceneFileError& e) {
    throw std::runtime_error(e.what());
  }
  // Does not return, so the lines after each check can rely on what it tested.
  auto fail = [&label](const std::string& path, const std::string& fault) {
    throw std::runtime_error(printable(label + ": " + path + ": " + fault));  // keys of the file are in the path
  };
  if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_array() || doc.size() != 1)
    fail("/keys", "an input file is {\"keys\": [...]}");
  InputScript script;
  double lastT = 0.0;
  for (std::size_t i = 0; i < doc["keys"].size(); ++i) {
    const json& k = doc["keys"][i];
    std::string path = "/keys/" + std::to_string(i);
    if (!k.is_object()) fail(path, "expected a key object");
    InputKey key;
    for (const auto& [name, value] : k.items()) {
      std::string at = jsonPath(path, name);
      if (name == "t") {
        // lastT starts at 0, so a negative first time fails; equal times pass, and such keys are
        // applied in file order.
        if (!value.is_number() || value.get<double>() < lastT) fail(at, "expected a time not before the previous key's");
        key.t = lastT = value.get<double>();
      } else if (name == "lean") {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
            !NumberRange{}.holds(value[0].get<double>()) || !NumberRange{}.holds(value[1].get<double>()))
          fail(at, "expected [x, y]");
        key.touchAxes["Lean"] = value[0].get<float>();
        key.touchAxes["Vertical"] = value[1].get<float>();
      } else if (name == "axes") {
        if (!value.is_object()) fail(at, "expected {\"name\": value, ...}");
        for (const auto& [axis, v] : value.items()) {
          if (!v.is_number() || std::fabs(v.get<double>()) > 1) fail(jsonPath(at, axis), "expected a number -1..1");
          key.axes[axis] = v.get<float>();
        }
      } else if (name == "buttons") {
        if (!value.is_array()) fail(at, "expected a list of button names");
        std::vector<std::string> buttons;
        for (const json& b : value) {
          if (!b.is_string()) fail(at, "expected a list of button names");
          buttons.push_back(b.get<std::string>());
        }
        // Set even from an empty list, which releases the held buttons; a key without "buttons"
        // leaves them down.
        key.buttons = std::move(buttons);
      } else if (name == "taps" || name == "clicks" || name == "guiClicks") {
        const char* what = name == "taps"     ? "expected a list of touch button names"
                           : name == "clicks" ? "expected a list of button names"
                                              : "expected a list of GUI button labels";
        if (!value.is_array()) fail(at, what);
        for (const json& b : value) {
          if (!b.is_string()) fail(at, what);
          (name == "taps" ? key.taps : name == "clicks" ? key.clicks : key.guiClicks).push_back(b.get<std::string>());
        }
      } else {
        // Other names are looked up in kScalars: "brake": 0.5 lies within 0..1 and sets the touch
        // axis "Brake", while -0.5 fails.
        const Range* range = nullptr;
        for (const Range& r : kScalars)
          if (name == r.name) range = &r;
        if (!range) fail(at, "unknown key (t, accel, brake, steer, lean, tilt, axes, buttons, taps, clicks, guiClicks)");
        // Compared before narrowing: a double beyond the float range has no float value.
        if (!value.is_number() || value.get<double>() < range->lo || value.get<double>() > range->hi)
          fail(at, "expected a number " + std::to_string(static_cast<int>(range->lo)) + ".." +
                       std::to_string(static_cast<int>(range->hi)));
        key.touchAxes[range->touchAxis] = value.get<float>();
      }
    }
    // Without this the key would keep the default time 0 and could stand out of order behind a
    // later one.
    if (!k.contains("t")) fail(path, "a key needs a time \"t\"");
    script.keys_.push_back(std::move(key));
  }
  return script;
}

KeyPresses InputScript::applyUntil(double runTime, InputState& input) {
  KeyPresses presses;
  // One call may pass several keys: with keys at 1.0 and 1.2 and a runTime of 1.25 both are
  // applied, the later one's value stands for an axis they share, and the taps of both are
  // returned. The loop stops at the first key still to come, which relies on the order read
  // enforces.
  for (; next_ < keys_.size() && keys_[next_].t <= runTime; ++next_) {
    const InputKey& key = keys_[next_];
    presses.taps.insert(presses.taps.end(), key.taps.begin(), key.taps.end());
    presses.clicks.insert(presses.clicks.end(), key.clicks.begin(), key.clicks.end());
    presses.guiClicks.insert(presses.guiClicks.end(), key.guiClicks.begin(), key.guiClicks.end());
    for (const auto& [name, value] : key.touchAxes) input.setTouchAxis(name, value);
    for (const auto& [name, value] : key.axes) input.setAxis(name, value);
    if (key.buttons) {
      // Releases before pressing: the other way round, a button in both lists would end up
      // released.
      for (const std::string& b : held_) input.setButton(b, false);
      held_ = *key.buttons;
      for (const std::string& b : held_) input.setButton(b, true);
    }
  }
  return presses;
}

// Goes through all keys, applied or not, and keeps repeated names.
std::vector<std::string> InputScript::tappedButtons() const {
  std::vector<std::string> names;
  for (const InputKey& key : keys_) names.insert(names.end(), key.taps.begin(), key.taps.end());
  return names;
}

}  // namespace airtime
