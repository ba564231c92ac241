#include "engine/core/engine.h"

#include "engine/audio/synth.h"
#include "engine/core/engine_components.h"
#include "engine/render/render_assets.h"
#include "engine/scene/scene_file.h"
#include "platform/log.h"

namespace airtime {
namespace {

BuildList readBuildList(const std::filesystem::path& assetRoot) {
  try {
    return BuildList::read(assetRoot / "build.json");
  } catch (const SceneFileError& e) {
    log::error(std::string("no scenes in the build: ") + e.what());
    return BuildList::unreadable(e.what());
  }
}

}  // namespace

Engine::Engine(const EngineOptions& options)
    : settings_(options.settingsFile),
      assets_(options.assetRoot, runtime_, registry_),
      scenes_(runtime_, assets_, readBuildList(options.assetRoot)) {
  runtime_.setScenes(scenes_);
  runtime_.setSettings(settings_);
  runtime_.setPhysics(physics_);
  physics_.setScene(runtime_);
  runtime_.setInput(input_);
  runtime_.setGui(gui_);
  runtime_.setGraphics(graphics_);
  runtime_.setNativePlatform(adSdk_);
  runtime_.setInterstitialNetworks(networks_);
  runtime_.setHttp(http_);
  runtime_.setSystem(system_);
  runtime_.setAssets(assets_);
  adSdk_.setQuitHandler([this] { requestQuit(); });
  loop_.addSystem(input_);  // first: input is read before the steps
  loop_.addSystem(touchOverlay_);  // turns this frame's touches into the touch controls' values
  loop_.addSystem(ui_);            // and into clicks and drags of the retained widgets
  loop_.addSystem(gui_);    // clears the last frame's widgets
  loop_.addSystem(adScreen_);  // ends the ads that have played, which may report to the game
  loop_.addSystem(messages_);  // and delivers the platform's reports, before any hook runs
  loop_.addSystem(physics_);
  registerEngineComponents(registry_);
  synth::addLoader(assets_);
  addRenderAssetLoaders(assets_);
  audio_ = std::make_unique<OpenAlOutput>(runtime_, options.audioOutput);
  loop_.addSystem(*audio_);
}

Engine::~Engine() {
  runtime_.destroyEverything();
  if (saveSettingsAtExit_) settings_.save();
}

}  // namespace airtime
