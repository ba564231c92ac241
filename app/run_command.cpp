#include "run_command.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/headless/headless_run.h"
#include "engine/log/printable.h"
#include "engine/scene/json_read.h"
#include "engine/scene/scene_file.h"
#include "input/control_script.h"
#include "platform/touch_controls.h"
#include "input_script.h"
#include "run_report.h"
#include "vehicle_settings.h"

namespace airtime {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "airtime: %s\n", printable(message).c_str());
  return 2;
}

// A template by its "template" name among assets/templates, or by its asset path.
const Node* findTemplate(AssetStore& assets, const std::string& nameOrPath, std::string& error) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets.root() / "templates", ec)) {
    if (entry.path().extension() != ".json") continue;
    try {
      nlohmann::json doc = readJsonFile(entry.path(), entry.path().string());
      const nlohmann::json* name = doc.is_object() ? member(doc, "template") : nullptr;
      if (!name || !name->is_string() || name->get<std::string>() != nameOrPath) continue;
      return &assets.templateAt(std::filesystem::relative(entry.path(), assets.root()).generic_string());
    } catch (const SceneFileError& e) {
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

  // Without --report nothing is sampled, so nothing grows with the length of the run.
  std::optional<ReportStream> stream;
  if (!cl.reportFile.empty()) stream.emplace(cl.reportFile);
  if (stream && !stream->problem().empty()) return fail(stream->problem());
  std::optional<RunReport> report;
  HeadlessOptions options{cl.scene, cl.seconds, cl.fps, {}, {}, {}};
  options.afterLoad = [&]() -> std::string {
    if (stream) report.emplace(engine, engine.scenes().activeName(), cl.vehicle, cl.fps, cl.tracked, *stream);
    ControlScript* hub = engine.world().findFirstActive<ControlScript>();
    if ((vehicleTemplate || cl.spawn) && !hub)
      return "scene " + inQuotes(engine.scenes().activeName()) + " has no control hub to take --vehicle or --spawn";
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
          return "the input file taps " + inQuotes(name) + ", but scene " + inQuotes(engine.scenes().activeName()) +
                 " has no touch button of that name";
      }
    }
    if (!cl.fieldSettings.empty()) {
      // The vehicle in the scene, or else the template the hub makes it from on the first frame.
      Node* vehicle = hub ? hub->newVehicle.get() : nullptr;
      if (!vehicle && hub && !hub->vehicles.empty()) vehicle = hub->vehicles[0].get();
      if (!vehicle) return "scene " + inQuotes(engine.scenes().activeName()) + " has no vehicle to take --set";
      std::string error = applyVehicleSettings(*vehicle, cl.fieldSettings);
      if (!error.empty()) return error;
    }
    return {};
  };
  options.beforeFrame = [&] {
    if (!inputs) return;
    for (const std::string& name : inputs->applyUntil(engine.time().time(), engine.input())) {
      Node* node = engine.world().findByName(name);
      if (auto* button = node ? node->getComponent<TouchButton>() : nullptr) {
        button->tap();
        engine.input().queueTouchButtonRelease(name);
      }
    }
  };
  options.afterFrame = [&] {
    if (report) report->afterFrame();
  };
  HeadlessResult result = runHeadless(engine, options);
  if (!result.loaded) return fail(result.error);
  if (report && !report->finish()) return fail(stream->problem());
  if (cl.reportFile != "-")
    std::printf("airtime: ran \"%s\" for %lld frames: %.2f s of game time, %lld physics steps, %zu objects\n",
                printable(result.sceneName).c_str(), result.frames, result.gameSeconds, result.fixedSteps, result.nodes);
  return 0;
}

}  // namespace airtime
