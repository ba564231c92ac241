/*
 * Passes ad and menu requests by method name to the platform's activity, which is fetched once
 * when the component is created. Without an activity a request ends as a logged warning, and the
 * caller is not told.
 */
#include "ads/ad_manager.h"

#include <string>

#include "platform/log.h"
#include "platform/native_platform.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

Ref<AdManager> AdManager::single_;

AdManager& AdManager::single(World& world) {
  // A new manager is made whenever single_ holds none; unlike AdManager1, its node is not passed
  // to keepAcrossLoads.
  if (AdManager* manager = single_.get()) return *manager;
  AdManager& manager = world.createNode("AdManager").addComponent<AdManager>();
  single_ = &manager;
  return manager;
}

void AdManager::onCreate() { activity_ = world().nativePlatform().currentActivity(); }

void AdManager::callSdk(std::string_view method, std::vector<std::string> args) {
  if (activity_) activity_->call(method, args);
  else log::warning("no platform activity: the ad SDK's " + std::string(method) + " was not called");
}

void AdManager::ShowNative() {
  log::info("弹出原生广告");
  callSdk("ChaPing");
  callSdk("ShowBanner");
}

void AdManager::ShowVideo(AndroidToolEnum type) {
  log::info("弹出视频广告");
  // The type travels as the decimal text of its enum number, so a value of 3 is sent as "3".
  callSdk("GameVideo1", {std::to_string(static_cast<int>(type))});
}

void AdManager::KeFu() { callSdk("KeFu"); }
void AdManager::MoreGame() { callSdk("MoreGame"); }
void AdManager::YinSi() { callSdk("Hide"); }
void AdManager::QuitGame() { callSdk("Quit"); }

}  // namespace airtime
