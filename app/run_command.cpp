#include "run_command.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/core/engine.h"
#include "engine/headless/headless_run.h"
#include "run_report.h"
#include "scene_setup.h"

namespace airtime {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "airtime: %s\n", message.c_str());
  return 2;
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
  SceneSetup setup(engine, cl);
  if (std::string error = setup.prepare(); !error.empty()) return fail(error);

  engine.adSdk().setScript(cl.adSdk);
  std::optional<RunReport> report;
  HeadlessOptions options{cl.scene, cl.seconds, cl.fps, {}, {}, {}};
  options.afterLoad = [&]() -> std::string {
    report.emplace(engine, engine.scenes().activeName(), cl.vehicle, cl.fps, cl.tracked);
    return setup.afterLoad();
  };
  options.beforeFrame = [&] { return setup.beforeFrame(); };
  std::string clickError;
  options.afterFrame = [&] {
    report->afterFrame();
    if (clickError.empty()) clickError = setup.afterFrame();
  };
  HeadlessResult result = runHeadless(engine, options);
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
