// The airtime command: the game from scene 0 of the build, `airtime run`, a headless run of one scene, or
// `airtime shot`, one drawn frame of a scene as a PNG.
#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine/core/engine.h"
#include "engine/gui/imgui_layer.h"
#include "engine/headless/headless_run.h"
#include "engine/input/input_map.h"
#include "engine/input/sdl_input.h"
#include "engine/log/log_sinks.h"
#include "engine/log/printable.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "game_components.h"
#include "platform/log.h"
#include "run_command.h"
#include "spawn_override.h"
#include "scene_setup.h"

namespace airtime {
namespace {

void toggleFullscreen(SDL_Window* window) {
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A resolution the game asked for: the window's size, and in full screen that display mode.
void applyResolution(SDL_Window* window, GraphicsState& graphics) {
  std::optional<GraphicsState::Resolution> r = graphics.takeResolutionRequest();
  if (!r || r->width <= 0 || r->height <= 0) return;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, r->width, r->height);
  if (!r->fullScreen) return;
  SDL_DisplayMode mode{SDL_PIXELFORMAT_UNKNOWN, r->width, r->height, r->refreshRate, nullptr};
  if (SDL_SetWindowDisplayMode(window, &mode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
    log::warning(std::string("no full screen at the resolution asked for: ") + SDL_GetError());
}

// What playInWindow returns when no window opens.
constexpr int kNoWindow = -1;

// The spawn of --spawn for the scene just loaded, if one was given: empty, or what is wrong.
std::string spawnAfterLoad(Engine& engine, const CommandLine& cl) {
  return cl.spawn ? applySpawn(engine, *cl.spawn) : std::string();
}

// The scene the game opens with: --scene, else scene 0.
std::string firstScene(const CommandLine& cl) { return cl.scene.empty() ? "0" : cl.scene; }

// The game window at its first scene on the real clock, until the player closes it (or --seconds have passed).
// F11 and Alt+Enter toggle full screen; sound pauses while the window is minimised or hidden. Returns the exit
// code, or kNoWindow when no window opens.
int playInWindow(Engine& engine, const CommandLine& cl) {
  Renderer renderer(engine.world(), {1280, 720, "Airtime", true, false});
  if (!renderer.ok()) {
    std::fprintf(stderr, "airtime: no game window: %s\n", renderer.error().c_str());
    return kNoWindow;
  }
  InputMap map;
  try {
    map = readInputMap(engine.assets().root() / "input_map.json");
  } catch (const InputMapError& e) {
    std::fprintf(stderr, "airtime: %s\n", printable(e.what()).c_str());
    return kNoWindow;
  }
  // Keys and pads reach the game through the input state, which polls the window's events each frame.
  SdlInput input(engine.input(), engine.time(), std::move(map));
  engine.input().setSource(&input);
  input.setVisibilityObserver([&engine](bool visible) { engine.setPaused(!visible); });
  engine.touchOverlay().setEnabled(cl.touch || input.touchScreenSeen());
  engine.addSystem(renderer);
  // The GUI pass is drawn over the scene, so it goes after the renderer.
  ImGuiLayer gui(renderer, engine.gui());
  input.setEventObserver([&gui](const SDL_Event& event) { gui.handle(event); });
  engine.addSystem(gui);
  // Web pages open in the desktop's browser, and the clipboard is the desktop's.
  engine.system().connectToDesktop(true);
  std::string error = requestScene(engine.scenes(), firstScene(cl));
  engine.scenes().processRequests();
  if (error.empty()) error = engine.scenes().lastError();
  if (error.empty()) error = spawnAfterLoad(engine, cl);
  int code = 0;
  if (!error.empty()) {
    std::fprintf(stderr, "airtime: %s\n", printable(error).c_str());
    code = 1;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now(), last = start;
  long long frames = 0;
  while (code == 0 && !input.quitRequested() && !engine.quitRequested() &&
         !SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE]) {
    Clock::time_point now = Clock::now();
    input.setScreenSize(renderer.width(), renderer.height());
    engine.runFrame(std::chrono::duration<double>(now - last).count());
    if (input.fullscreenToggleRequested()) toggleFullscreen(renderer.window());
    applyResolution(renderer.window(), engine.graphics());
    // A finger on the screen brings the touch controls up.
    if (input.touchScreenSeen()) engine.touchOverlay().setEnabled(true);
    last = now;
    renderer.present();
    ++frames;
    if (cl.secondsGiven && std::chrono::duration<double>(now - start).count() >= cl.seconds) break;
  }
  engine.system().connectToDesktop(false);
  engine.removeSystem(gui);
  input.setEventObserver(nullptr);
  input.setVisibilityObserver(nullptr);
  engine.removeSystem(renderer);
  engine.input().setSource(nullptr);
  if (code == 0)
    std::printf("airtime: played \"%s\" in a window for %lld frames\n", engine.scenes().activeName().c_str(), frames);
  return code;
}

int play(Engine& engine, const CommandLine& cl) {
  if (cl.scene.empty() && engine.scenes().countInBuild() == 0) {
    std::fprintf(stderr, "airtime: the build list has no scenes\n");
    return 1;
  }
  if (displayAvailable())
    if (int code = playInWindow(engine, cl); code != kNoWindow) return code;
  // With no display the game plays its first scene headless on the virtual clock.
  HeadlessOptions options{firstScene(cl), cl.seconds, cl.fps, [&] { return spawnAfterLoad(engine, cl); }, {}, {}};
  std::printf("airtime: no display; playing %s headless for %.1f s\n",
              cl.scene.empty() ? "scene 0" : printable(inQuotes(cl.scene)).c_str(), options.seconds);
  HeadlessResult result = runHeadless(engine, options);
  if (!result.loaded) {
    std::fprintf(stderr, "airtime: %s\n", printable(result.error).c_str());
    return 1;
  }
  std::printf("airtime: ran \"%s\" for %lld frames: %.2f s of game time, %lld physics steps, %zu objects\n",
              result.sceneName.c_str(), result.frames, result.gameSeconds, result.fixedSteps, result.nodes);
  return 0;
}

int shot(Engine& engine, const CommandLine& cl) {
  SceneSetup setup(engine, cl);
  if (std::string error = setup.prepare(); !error.empty()) {
    std::fprintf(stderr, "airtime: %s\n", printable(error).c_str());
    return 2;
  }
  HeadlessOptions hooks;
  hooks.afterLoad = [&setup] { return setup.afterLoad(); };
  hooks.beforeFrame = [&setup] { return setup.beforeFrame(); };
  ShotOptions options{cl.scene, cl.seconds, cl.fps, 1280, 720, cl.outFile};
  if (cl.camera) options.camera = ShotCamera{cl.camera->position, cl.camera->yaw, cl.camera->pitch};
  ShotResult result = takeShot(engine, options, hooks);
  if (!result.ok) {
    std::fprintf(stderr, "airtime: %s\n", printable(result.error).c_str());
    return 2;
  }
  std::printf("airtime: wrote %s (%d x %d, %d draw calls) after %.2f s of \"%s\"\n", printable(cl.outFile).c_str(),
              result.width, result.height, result.drawCalls, cl.seconds, printable(cl.scene).c_str());
  return 0;
}

int dispatch(Engine& engine, const CommandLine& cl) {
  switch (cl.mode) {
    case CommandLine::Mode::Run: return runCommand(engine, cl);
    case CommandLine::Mode::Shot: return shot(engine, cl);
    case CommandLine::Mode::Play: break;
  }
  return play(engine, cl);
}

void openLogFile(const std::filesystem::path& dataDir) {
  std::error_code ignored;
  std::filesystem::create_directories(dataDir, ignored);
  log::openFile(dataDir / "airtime.log");
}

int start(const CommandLine& cl) {
  std::filesystem::path dataDir =
      cl.dataDir.empty() ? defaultSettingsPath().parent_path() : std::filesystem::path(cl.dataDir);
  // A run or shot that fails says so in one line and writes nothing: its log waits for the outcome.
  bool command = cl.mode != CommandLine::Mode::Play;
  if (command) log::holdLines();
  else openLogFile(dataDir);

  std::filesystem::path assets = cl.assetDir.empty() ? std::filesystem::path(AIRTIME_ASSET_DIR)
                                                      : std::filesystem::path(cl.assetDir);
  EngineOptions options{assets, dataDir / "settings.json"};
  // Sound plays where the game has a window; headless runs and shots stay silent.
  options.audioOutput = cl.mode == CommandLine::Mode::Play && displayAvailable();
  int code = 0;
  {
    Engine engine(options);
    registerGameComponents(engine.registry());
    code = dispatch(engine, cl);
    if (command && code != 0) engine.skipSettingsSaveAtExit();
  }
  if (command && code == 0) {
    openLogFile(dataDir);
    log::releaseHeldLines();
  } else if (command) {
    log::dropHeldLines();
  }
  return code;
}

}  // namespace
}  // namespace airtime

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<airtime::CommandLine> cl = airtime::parseCommandLine(args, error);
  if (!cl) {
    std::fprintf(stderr, "airtime: %s (airtime --help lists the options)\n", airtime::printable(error).c_str());
    return 2;
  }
  if (cl->help) {
    std::fputs(airtime::kUsage, stdout);
    return 0;
  }
  return airtime::start(*cl);
}
