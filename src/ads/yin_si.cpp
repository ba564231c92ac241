#include "ads/yin_si.h"

#include "ads/ad_manager.h"
#include "ads/ad_manager1.h"
#include "ads/android_tool.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "platform/world.h"

namespace airtime {

void YinSi::visitFields(FieldVisitor& f) {
  field(f, "acceptButton", acceptButton);
  field(f, "refuseButton", refuseButton);
}

void YinSi::onCreate() {
  AdManager1::instance(world()).InitData();
  // The bridge's lookup takes a moment: made here, the shield is decided before the first ad is due.
  AndroidTool::single(world());
  Ref<YinSi> self(this);
  if (Button* accept = acceptButton.get())
    accept->onClick.add([self] {
      if (self) self->Accept();
    });
  if (Button* refuse = refuseButton.get())
    refuse->onClick.add([self] {
      if (self) self->Refuse();
    });
  if (world().settings().getInt(kConsentKey, 0) == kAccepted) Accept();
}

void YinSi::onStart() {
  AdManager1::instance(world()).InitData();
  // An earlier scene may have left the game paused; Next waits in game time.
  world().time().setTimeScale(1.0f);
}

void YinSi::Accept() {
  if (node().childCount() > 1) node().child(1).setActive(false);
  world().invoke(*this, "Next", [this] { Next(); }, kNextDelay);
  Settings& settings = world().settings();
  if (settings.getInt(kConsentKey, 0) != kAccepted) {
    settings.setInt(kConsentKey, kAccepted);
    // Saved now: a game killed before it saves on its own way out must not ask again.
    settings.save();
  }
}

void YinSi::Refuse() { AdManager::single(world()).Quit(); }

void YinSi::Next() { world().scenes().load(kNextScene); }

}  // namespace airtime
