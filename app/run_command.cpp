/*
 * Runs one scene headless and turns the failures it meets into one line on standard error and exit
 * code 2. The setup is prepared first, then takes part through three hooks: after loading, before
 * a frame and after a frame. These hooks capture locals by reference, so the setup, stream and
 * report must outlive runHeadless.
 */
#include "run_command.h"

#include <cstdio>
#include <optional>

#include "engine/core/engine.h"
#include "engine/headless/headless_run.h"
#include "engine/log/printable.h"
#include "run_report.h"
#include "scene_setup.h"

namespace airtime {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "airtime: %s\n", printable(message).c_str());
  return 2;
}

}  // namespace

int runCommand(Engine& engine, const CommandLine& cl) {
  SceneSetup setup(engine, cl);
  if (std::string error = setup.prepare(); !error.empty()) return fail(error);

  engine.adSdk().setScript(cl.adSdk);
  // Without --report nothing is sampled, so nothing grows with the length of the run.
  std::optional<ReportStream> stream;
  if (!cl.reportFile.empty()) stream.emplace(cl.reportFile);
  // A stream that already has a problem ends the command here, before any time goes into the run.
  if (stream && !stream->problem().empty()) return fail(stream->problem());
  std::optional<RunReport> report;
  HeadlessOptions options{cl.scene, cl.seconds, cl.fps, {}, {}, {}};
  options.afterLoad = [&]() -> std::string {
    // RunReport keeps a reference to *stream, so stream is declared before it and destroyed after
    // it.
    if (stream) report.emplace(engine, engine.scenes().activeName(), cl.vehicle, cl.fps, cl.tracked, *stream);
    return setup.afterLoad();
  };
  options.beforeFrame = [&] { return setup.beforeFrame(); };
  std::string clickError;
  options.afterFrame = [&] {
    if (report) report->afterFrame();
    // Only the first missed click is kept. This hook returns nothing, so the message waits until
    // runHeadless is back, and then no report is written.
    if (clickError.empty()) clickError = setup.afterFrame();
  };
  HeadlessResult result = runHeadless(engine, options);
  if (!result.loaded) return fail(result.error);
  if (!clickError.empty()) return fail(clickError);
  if (report && !report->finish()) return fail(stream->problem());
  // With "-" the report itself goes to standard output, and this line would break its JSON.
  if (cl.reportFile != "-")
    std::printf("airtime: ran \"%s\" for %lld frames: %.2f s of game time, %lld physics steps, %zu objects\n",
                printable(result.sceneName).c_str(), result.frames, result.gameSeconds, result.fixedSteps, result.nodes);
  return 0;
}

}  // namespace airtime
