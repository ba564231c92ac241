#include "ads/ad.h"

#include "ads/ad_placements.h"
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
      adPlacements().endGame(*this, nullptr);
      break;
    case AdType::Pause:
      // Game time runs on until the interstitial has been asked for (at 1 s), then stops.
      world().time().setTimeScale(1.0f);
      adPlacements().pause(world());
      world().invoke(*this, "time", [this] { time(); }, 1.2);
      break;
    case AdType::NewScene:
      adPlacements().newScene(world());
      break;
  }
}

// A pause screen closed within 1.2 s (resumed) must not stop the game it handed back.
void Ad::onDisable() { world().cancelInvoke(*this, "time"); }

void Ad::time() { world().time().setTimeScale(0.0f); }

void MainBanner::onEnable() { GameAdManager::MainBanner(world()); }

void MoreAndYs::visitFields(FieldVisitor& f) {
  field(f, "privacyPanel", privacyPanel);
  field(f, "privacyButton", privacyButton);
  field(f, "moreButton", moreButton);
}

void MoreAndYs::onCreate() {
  Ref<MoreAndYs> self(this);
  if (Button* privacy = privacyButton.get())
    privacy->onClick.add([self] {
      if (self) self->showYs();
    });
  if (Button* moreGames = moreButton.get())
    moreGames->onClick.add([self] {
      if (self) self->more();
    });
}

void MoreAndYs::showYs() { AndroidTool::single(world()).YinSiButton(); }

void MoreAndYs::more() {
  AndroidTool::single(world()).MoreGame();
  log::info("更多游戏");
}

}  // namespace airtime
