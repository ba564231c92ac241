/*
 * Gathers the ad state from shared game objects and the engine's ad SDK into one JSON object, with
 * defaults where an object does not exist yet.
 */
#include "ads_report.h"

#include <cmath>

#include "ads/android_tool.h"
#include "ads/game_ad_manager.h"
#include "engine/core/engine.h"
#include "flow/check_touch.h"

namespace airtime {

nlohmann::json adsState(Engine& engine) {
  using nlohmann::json;
  const AndroidTool* bridge = AndroidTool::existing();
  json box = {{"active", false}, {"fill", 0.0}};
  if (const CheckTouch* chest = CheckTouch::Instance.get()) {
    box["active"] = chest->node().activeInHierarchy();
    // A box without a slider keeps fill 0.
    if (const Slider* fill = chest->slider.get()) box["fill"] = fill->value();
  }
  json calls = json::array();
  // Times are rounded to microseconds: 12.3456789 becomes 12.345679.
  for (const DesktopAdSdk::Call& call : engine.adSdk().calls())
    calls.push_back({{"t", std::round(call.time * 1e6) / 1e6}, {"method", call.method}, {"args", call.args}});
  return {{"shield", bridge ? bridge->ShieldAddress : true},
          {"isRuning", GameAdManager::isRuning},
          {"rewardBox", std::move(box)},
          {"sdkCalls", std::move(calls)}};
}

}  // namespace airtime
