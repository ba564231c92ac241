#include "ads/ad.h"

#include "ads/android_tool.h"
#include "ads/game_ad_manager.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

// Scene files name the field "adType": a component's "type" is its class there.
void Ad::visitFields(FieldVisitor& f) { enumField(f, "adType", type, kAdTypeNames); }

void Ad::onEnable() {
  switch (type) {
    case AdType::EndGame:
      GameAdManager::EndGame(*this, nullptr);
      break;
    case AdType::Pause:
      world().time().setTimeScale(1.0f);
      GameAdManager::Pause(world());
      world().invoke(*this, "time", [this] { time(); }, 1.2);
      break;
    case AdType::NewScene:
      GameAdManager::NewScene(world());
      break;
  }
}

void Ad::time() { world().time().setTimeScale(0.0f); }

void MainBanner::onEnable() { GameAdManager::MainBanner(world()); }

void MoreAndYs::visitFields(FieldVisitor& f) { field(f, "privacyPanel", privacyPanel); }

void MoreAndYs::showYs() { AndroidTool::single(world()).YinSiButton(); }

void MoreAndYs::more() {
  AndroidTool::single(world()).MoreGame();
  log::info("更多游戏");
}

}  // namespace airtime
