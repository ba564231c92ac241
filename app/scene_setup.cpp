/*
 * Carries the command line's choices and the input file into the scene being played. prepare()
 * must come before the load and afterLoad() before the first frame, since it uses the template and
 * input file that prepare() stored. Then beforeFrame() and afterFrame() enclose each frame: one
 * arms the GUI clicks, the other collects those that found no button. A problem ends the call at
 * once, and changes made before it stay.
 */
#include "scene_setup.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/log/printable.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene_file.h"
#include "input/control_script.h"
#include "platform/touch_controls.h"
#include "platform/ui.h"
#include "spawn_override.h"
#include "vehicle_settings.h"

namespace airtime {
namespace {

// A template by its "template" name among assets/templates, or by its asset path.
const Node* findTemplate(AssetStore& assets, const std::string& nameOrPath, std::string& error) {
  std::error_code ec;
  // With ec, a missing templates folder gives an empty walk instead of an exception, and the name
  // is then tried as an asset path.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets.root() / "templates", ec)) {
    if (entry.path().extension() != ".json") continue;
    try {
      nlohmann::json doc = readJsonFile(entry.path(), entry.path().string());
      const nlohmann::json* name = doc.is_object() ? member(doc, "template") : nullptr;
      if (!name || !name->is_string() || name->get<std::string>() != nameOrPath) continue;
      // The store takes paths relative to its root with forward slashes:
      // ROOT/templates/cars/a.json is asked for as "templates/cars/a.json".
      return &assets.templateAt(std::filesystem::relative(entry.path(), assets.root()).generic_string());
    } catch (const SceneFileError& e) {
      // A SceneFileError from any file read before the match ends the search with that file's
      // message, even when the file holds another template.
      error = e.what();
      return nullptr;
    }
  }
  try {
    return &assets.templateAt(nameOrPath);
  } catch (const SceneFileError&) {
    error = "no vehicle template named " + inQuotes(nameOrPath);
    return nullptr;
  }
}

}  // namespace

SceneSetup::~SceneSetup() {
  // The GUI was given a pointer to the member guiClicks_, so it must let go before that member
  // dies. The engine therefore has to outlive this object.
  if (inputs_) engine_.gui().setBackend(nullptr);
}

std::string SceneSetup::prepare() {
  if (!cl_.inputsFile.empty()) {
    try {
      inputs_ = InputScript::read(cl_.inputsFile);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    engine_.gui().setBackend(&guiClicks_);
  }
  if (!cl_.vehicle.empty()) {
    std::string error;
    vehicleTemplate_ = findTemplate(engine_.assets(), cl_.vehicle, error);
    if (!vehicleTemplate_) return error;
  }
  return {};
}

std::string SceneSetup::afterLoad() {
  ControlScript* hub = engine_.world().findFirstActive<ControlScript>();
  // Past this check a template implies a hub, which the next block relies on when it uses hub
  // untested.
  if (vehicleTemplate_ && !hub)
    return "scene " + inQuotes(engine_.scenes().activeName()) + " has no control hub to take --vehicle";
  if (vehicleTemplate_) {
    // Only the first entry is replaced: a list A, B, C becomes T, B, C, and an empty list grows to
    // hold just T.
    if (hub->vehicles.empty()) hub->vehicles.resize(1);
    hub->vehicles[0] = const_cast<Node*>(vehicleTemplate_);
  }
  if (cl_.spawn) {
    if (std::string error = applySpawn(engine_, *cl_.spawn); !error.empty()) return error;
  }
  if (inputs_) {
    // Tapped names are checked before the first frame, so a misspelt one fails at once instead of
    // midway through the run.
    for (const std::string& name : inputs_->tappedButtons()) {
      Node* node = engine_.world().findByName(name);
      if (!node || !node->getComponent<TouchButton>())
        return "the input file taps " + inQuotes(name) + ", but scene " + inQuotes(engine_.scenes().activeName()) +
               " has no touch button of that name";
    }
  }
  if (!cl_.fieldSettings.empty()) {
    // The vehicle in the scene, or else the template the hub makes it from on the first frame.
    Node* vehicle = hub ? hub->newVehicle.get() : nullptr;
    // With --vehicle this entry is the template put there above, so this block must stay after
    // that one. The settings are then written to the template node itself.
    if (!vehicle && hub && !hub->vehicles.empty()) vehicle = hub->vehicles[0].get();
    if (!vehicle) return "scene " + inQuotes(engine_.scenes().activeName()) + " has no vehicle to take --set";
    std::string error = applyVehicleSettings(*vehicle, cl_.fieldSettings);
    if (!error.empty()) return error;
  }
  return {};
}

std::string SceneSetup::beforeFrame() {
  if (!inputs_) return {};
  // The run's clock, not game time: a paused game still takes the click that resumes it.
  KeyPresses presses = inputs_->applyUntil(engine_.time().unscaledTime(), engine_.input());
  // Armed before the frame's GUI pass, so that afterFrame() can tell which labels that pass did
  // not show.
  guiClicks_.arm(std::move(presses.guiClicks));
  for (const std::string& name : presses.taps) {
    // A touch button that is gone by now is skipped quietly, while a missing UI button below is an
    // error.
    Node* node = engine_.world().findByName(name);
    if (auto* button = node ? node->getComponent<TouchButton>() : nullptr) {
      button->tap();
      engine_.input().queueTouchButtonRelease(name);
    }
  }
  // UI buttons come and go with the scenes the run passes through, so each is looked for when it is clicked.
  for (const std::string& name : presses.clicks) {
    Node* node = engine_.world().findByName(name);
    Button* button = node ? node->getComponent<Button>() : nullptr;
    if (!button)
      return "the input file clicks " + inQuotes(name) + ", but scene " + inQuotes(engine_.scenes().activeName()) +
             " has no button of that name";
    button->click();
  }
  return {};
}

std::string SceneSetup::afterFrame() {
  // Several labels may be missed in one frame; the message names the first.
  std::vector<std::string> missed = guiClicks_.takeMissed();
  if (missed.empty()) return {};
  return "the input file clicks the GUI button " + inQuotes(missed.front()) +
         ", but the GUI pass after its time showed no button of that label";
}

}  // namespace airtime
