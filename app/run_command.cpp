#include "run_command.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/headless/headless_run.h"
#include "engine/scene/scene_file.h"
#include "input/control_script.h"
#include "platform/touch_controls.h"
#include "platform/ui.h"
#include "input_script.h"
#include "run_report.h"
#include "spawn_override.h"
#include "vehicle_settings.h"

namespace airtime {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "airtime: %s\n", message.c_str());
  return 2;
}

// A template by its "template" name among assets/templates, or by its asset path.
const Node* findTemplate(AssetStore& assets, const std::string& nameOrPath, std::string& error) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets.root() / "templates", ec)) {
    if (entry.path().extension() != ".json") continue;
    try {
      nlohmann::json doc = readJsonFile(entry.path(), entry.path().string());
      if (doc.value("template", std::string()) != nameOrPath) continue;
      return &assets.templateAt(std::filesystem::relative(entry.path(), assets.root()).generic_string());
    } catch (const SceneFileError& e) {
      error = e.what();
      return nullptr;
    }
  }
  try {
    return &assets.templateAt(nameOrPath);
  } catch (const SceneFileError&) {
    error = "no vehicle template named \"" + nameOrPath + "\"";
    return nullptr;
  }
}

bool writeText(const std::string& file, const std::string& text) {
  if (file == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int runCommand(Engine& engine, const CommandLine& cl) {
  std::optional<InputScript> inputs;
  if (!cl.inputsFile.empty()) {
    try {
      inputs = InputScript::read(cl.inputsFile);
    } catch (const std::runtime_error& e) {
      return fail(e.what());
    }
  }
  const Node* vehicleTemplate = nullptr;
  if (!cl.vehicle.empty()) {
    std::string error;
    vehicleTemplate = findTemplate(engine.assets(), cl.vehicle, error);
    if (!vehicleTemplate) return fail(error);
  }

  engine.adSdk().setScript(cl.adSdk);
  std::optional<RunReport> report;
  HeadlessOptions options{cl.scene, cl.seconds, cl.fps, {}, {}, {}};
  options.afterLoad = [&]() -> std::string {
    report.emplace(engine, engine.scenes().activeName(), cl.vehicle, cl.fps, cl.tracked);
    ControlScript* hub = engine.world().findFirstActive<ControlScript>();
    if (vehicleTemplate && !hub)
      return "scene \"" + engine.scenes().activeName() + "\" has no control hub to take --vehicle";
    if (vehicleTemplate) {
      if (hub->vehicles.empty()) hub->vehicles.resize(1);
      hub->vehicles[0] = const_cast<Node*>(vehicleTemplate);
    }
    if (cl.spawn) {
      std::string error = applySpawn(engine, *cl.spawn);
      if (!error.empty()) return error;
    }
    if (inputs) {
      for (const std::string& name : inputs->tappedButtons()) {
        Node* node = engine.world().findByName(name);
        if (!node || !node->getComponent<TouchButton>())
          return "the input file taps \"" + name + "\", but scene \"" + engine.scenes().activeName() +
                 "\" has no touch button of that name";
      }
    }
    if (!cl.fieldSettings.empty()) {
      // The vehicle in the scene, or else the template the hub makes it from on the first frame.
      Node* vehicle = hub ? hub->newVehicle.get() : nullptr;
      if (!vehicle && hub && !hub->vehicles.empty()) vehicle = hub->vehicles[0].get();
      if (!vehicle) return "scene \"" + engine.scenes().activeName() + "\" has no vehicle to take --set";
      std::string error = applyVehicleSettings(*vehicle, cl.fieldSettings);
      if (!error.empty()) return error;
    }
    return {};
  };
  options.beforeFrame = [&]() -> std::string {
    if (!inputs) return {};
    KeyPresses presses = inputs->applyUntil(engine.time().unscaledTime(), engine.input());
    for (const std::string& name : presses.taps) {
      Node* node = engine.world().findByName(name);
      if (auto* button = node ? node->getComponent<TouchButton>() : nullptr) {
        button->tap();
        engine.input().queueTouchButtonRelease(name);
      }
    }
    // UI buttons come and go with the scenes the run passes through, so each is looked for when it is clicked.
    for (const std::string& name : presses.clicks) {
      Node* node = engine.world().findByName(name);
      Button* button = node ? node->getComponent<Button>() : nullptr;
      if (!button)
        return "the input file clicks \"" + name + "\", but scene \"" + engine.scenes().activeName() +
               "\" has no button of that name";
      button->click();
    }
    return {};
  };
  options.afterFrame = [&] { report->afterFrame(); };
  HeadlessResult result = runHeadless(engine, options);
  if (!result.loaded) return fail(result.error);
  std::string text = report->finish().dump(2) + "\n";
  if (!cl.reportFile.empty() && !writeText(cl.reportFile, text)) return fail("cannot write the report to " + cl.reportFile);
  if (cl.reportFile != "-")
    std::printf("airtime: ran \"%s\" for %lld frames: %.2f s of game time, %lld physics steps, %zu objects\n",
                result.sceneName.c_str(), result.frames, result.gameSeconds, result.fixedSteps, result.nodes);
  return 0;
}

}  // namespace airtime
