/*
 * Keeps one shared probe that starts a shield lookup when asked, and can repeat a request for an
 * interstitial through the ad bridge.
 */
#include "ads/ad_manager1.h"

#include "ads/android_tool.h"
#include "ads/shield_lookup.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

Ref<AdManager1> AdManager1::instance_;

AdManager1& AdManager1::instance(World& world) {
  if (AdManager1* probe = instance_.get()) return *probe;
  Node& node = world.createNode("AdManager1");
  AdManager1& probe = node.addComponent<AdManager1>();
  instance_ = &probe;
  world.keepAcrossLoads(node);
  return probe;
}

void AdManager1::visitFields(FieldVisitor& f) {
  field(f, "ShieldAddress", ShieldAddress);
  field(f, "PinBiAddress", PinBiAddress);
}

void AdManager1::InitData() {
  world().startRoutine(*this, lookUpShield(world(), ShieldAddress, {&PinBiAddress, false, "加载失败"}));
  // The flag is tested once, just after the lookup is started, and ShowYuanSheng does not test it
  // again. When it is off, the requests come at 30 s, 60 s, 90 s and so on.
  if (!ShieldAddress) world().invokeRepeating(*this, "ShowYuanSheng", [this] { ShowYuanSheng(); }, 30.0, 30.0);
}

void AdManager1::ShowYuanSheng() {
  log::info("执行");
  AndroidTool::single(world()).ChaPing(1.0);
}

}  // namespace airtime
