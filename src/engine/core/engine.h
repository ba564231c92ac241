// The engine as one object: the scene runtime, scene loading, assets, time, the scheduler, the settings store
// and the frame loop, wired together. The window and headless runs both drive it one frame at a time.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/openal_output.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scheduler.h"
#include "engine/gui/gui_state.h"
#include "engine/input/input_state.h"
#include "engine/input/touch_overlay.h"
#include "engine/net/curl_http_client.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/graphics_state.h"
#include "engine/scene/asset_store.h"
#include "platform/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_runtime.h"
#include "engine/sdk/desktop_ad_screen.h"
#include "engine/sdk/desktop_ad_sdk.h"
#include "engine/sdk/desktop_interstitial_networks.h"
#include "engine/sdk/native_messages.h"
#include "engine/storage/settings_file.h"
#include "engine/system/desktop_system_services.h"
#include "engine/ui/ui_system.h"

namespace airtime {

struct EngineOptions {
  // Scene files, templates and build.json (the build list).
  std::filesystem::path assetRoot;
  std::filesystem::path settingsFile;
  // Open the sound device. Headless runs and tests leave it off and stay silent; the sources' logical
  // state is the same either way.
  bool audioOutput = false;
};

class Engine {
 public:
  // Reads the build list; a missing or bad one is reported and the build is empty.
  explicit Engine(const EngineOptions& options);
  // Destroys every object (their hooks still see a whole engine), then saves the settings, unless told not to.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Fill before loading scenes: scene files name component classes from here.
  ComponentRegistry& registry() { return registry_; }
  World& world() { return runtime_; }
  SceneRuntime& scene() { return runtime_; }
  SceneManager& scenes() { return scenes_; }
  AssetStore& assets() { return assets_; }
  Time& time() { return time_; }
  Settings& settings() { return settings_; }
  BulletPhysics& physics() { return physics_; }
  InputState& input() { return input_; }
  // The on-screen touch controls; off until the window turns them on.
  TouchOverlay& touchOverlay() { return touchOverlay_; }
  GuiState& gui() { return gui_; }
  GraphicsState& graphics() { return graphics_; }
  OpenAlOutput& audio() { return *audio_; }
  // What the phone provides, on desktop: the ad SDK and its screen, the platform's messages, the two
  // interstitial networks, the browser and clipboard.
  DesktopAdSdk& adSdk() { return adSdk_; }
  DesktopAdScreen& adScreen() { return adScreen_; }
  NativeMessages& nativeMessages() { return messages_; }
  DesktopInterstitialNetworks& interstitialNetworks() { return networks_; }
  DesktopSystemServices& system() { return system_; }
  CurlHttpClient& http() { return http_; }
  // Asked for by the game (the ad SDK's QuitGame); the window and headless runs end at the end of that frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Silences sound while the window is minimised, and resumes it.
  void setPaused(bool paused) { audio_->setPaused(paused); }

  void addSystem(EngineSystem& system) { loop_.addSystem(system); }
  // A system that goes before the engine leaves the loop first.
  void removeSystem(EngineSystem& system) { loop_.removeSystem(system); }
  // One frame; settings it changed are saved at its end, so a crash later does not lose them.
  void runFrame(double realSeconds) {
    loop_.runFrame(realSeconds);
    settings_.saveChanges();
  }
  // For a command that failed: it leaves no settings file behind.
  void skipSettingsSaveAtExit() { saveSettingsAtExit_ = false; }
  long long fixedStepCount() const { return loop_.fixedStepCount(); }

 private:
  ComponentRegistry registry_;
  CurlHttpClient http_;
  DesktopSystemServices system_;
  Time time_;
  Scheduler scheduler_{time_};
  SettingsFile settings_;
  BulletPhysics physics_;  // outlives the scene, whose colliders leave it as they go
  InputState input_;
  GuiState gui_;
  GraphicsState graphics_{settings_};
  SceneRuntime runtime_{time_, scheduler_, registry_};
  AssetStore assets_;
  SceneManager scenes_;
  FrameLoop loop_{time_, runtime_, scheduler_, scenes_};
  TouchOverlay touchOverlay_{runtime_, input_, gui_};
  UiSystem ui_{runtime_, input_, gui_};
  DesktopAdScreen adScreen_{time_, gui_};
  NativeMessages messages_{runtime_};
  DesktopAdSdk adSdk_{time_, settings_, system_, messages_, adScreen_};
  DesktopInterstitialNetworks networks_{settings_, adScreen_};
  bool quitRequested_ = false;
  std::unique_ptr<OpenAlOutput> audio_;
  bool saveSettingsAtExit_ = true;
};

}  // namespace airtime
