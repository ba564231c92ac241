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
#include "gui_clicks.h"
#include "input_script.h"
#include "run_report.h"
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

  std::optional<RunReport> report;
  HeadlessOptions options{cl.scene, cl.seconds, cl.fps, {}, {}, {}};
  options.afterLoad = [&]() -> std::string {
    report.emplace(engine, engine.scenes().activeName(), cl.vehicle, cl.fps, cl.tracked);
    ControlScript* hub = engine.world().findFirstActive<ControlScript>();
    if ((vehicleTemplate || cl.spawn) && !hub)
      return "scene \"" + engine.scenes().activeName() + "\" has no control hub to take --vehicle or --spawn";
    if (vehicleTemplate) {
      if (hub->vehicles.empty()) hub->vehicles.resize(1);
      hub->vehicles[0] = const_cast<Node*>(vehicleTemplate);
    }
    if (cl.spawn) {
      hub->spawnPointSet = cl.spawn->position;
      hub->spawnRotation = euler(0, cl.spawn->heading, 0) * Vector3::forward();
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
  // GUI buttons the input file clicks by label; a label the GUI pass does not show fails the run.
  GuiClicks clicks;
  std::string clickError;
  engine.gui().setBackend(&clicks);
  options.beforeFrame = [&] {
    if (!inputs) return;
    clicks.arm(inputs->takeGuiClicks());
    for (const std::string& name : inputs->applyUntil(engine.time().time(), engine.input())) {
      Node* node = engine.world().findByName(name);
      if (auto* button = node ? node->getComponent<TouchButton>() : nullptr) {
        button->tap();
        engine.input().queueTouchButtonRelease(name);
      }
    }
  };
  options.afterFrame = [&] {
    report->afterFrame();
    for (const std::string& label : clicks.takeMissed())
      if (clickError.empty())
        clickError = "the input file clicks the GUI button \"" + label +
                     "\", but the GUI pass after its time showed no button of that label";
  };
  HeadlessResult result = runHeadless(engine, options);
  engine.gui().setBackend(nullptr);
  if (!result.loaded) return fail(result.error);
  if (!clickError.empty()) return fail(clickError);
  std::string text = report->finish().dump(2) + "\n";
  if (!cl.reportFile.empty() && !writeText(cl.reportFile, text)) return fail("cannot write the report to " + cl.reportFile);
  if (cl.reportFile != "-")
    std::printf("airtime: ran \"%s\" for %lld frames: %.2f s of game time, %lld physics steps, %zu objects\n",
                result.sceneName.c_str(), result.frames, result.gameSeconds, result.fixedSteps, result.nodes);
  return 0;
}

}  // namespace airtime
