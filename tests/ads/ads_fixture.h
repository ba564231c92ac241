// An engine with the game's components, the shipped mediation template and a scene "Menu", for the ad code. The bridge is made
// on first use, as in the game; with no geo-IP service set its lookup fails at once and the shield stays on,
// so a test sets the shield it needs. Process-wide ad state is reset around each test.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ads/android_tool.h"
#include "ads/game_ad_manager.h"
#include "ads/global_interstitial_manager.h"
#include "flow/check_touch.h"
#include "game_components.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {

class AdsTest : public EngineTest {
 protected:
  AdsTest() {
    writeAsset("templates/GlobalInterstitialManager.json",
               readBytes(std::filesystem::path(AIRTIME_ASSET_DIR) / "templates/GlobalInterstitialManager.json"));
    writeAsset("scenes/menu.json", R"({"nodes": [{"name": "Menu"}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Menu", "file": "scenes/menu.json"}]})");
    restart();
  }
  ~AdsTest() override {
    // The providers are the process's and reach into this engine: they go before it does.
    if (GlobalInterstitialManager* manager = GlobalInterstitialManager::Instance(world())) manager->Disable();
    resetProcessState();
  }

  // A new engine on the same folders (the settings saved by the last one stay).
  void restart() {
    resetProcessState();
    engine_.reset();
    registerGameComponents(engine().registry());
  }

  static void resetProcessState() {
    GameAdManager::isRuning = false;
    GameAdManager::rewardBox = CheckTouch::Show;
    CheckTouch::Instance = nullptr;
    GlobalInterstitialManager::adProviders.clear();
    GlobalInterstitialManager::providersEnabled = false;
  }

  AndroidTool& bridge() { return AndroidTool::single(world()); }
  AndroidTool& bridgeWithShield(bool shield) {
    bridge().ShieldAddress = shield;
    return bridge();
  }
  // The ad SDK's method names called so far, in order.
  std::vector<std::string> sdkMethods() {
    std::vector<std::string> names;
    for (const auto& call : engine().adSdk().calls()) names.push_back(call.method);
    return names;
  }
  static bool logged(const LogCapture& log, std::string_view text) {
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [text](const LoggedLine& l) { return l.message.find(text) != std::string::npos; });
  }
};

}  // namespace airtime
