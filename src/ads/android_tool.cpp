/*
 * Turns game requests into named calls on the platform's activity and routes the SDK's messages
 * back to the game. A rewarded video goes from CallAdEvent, which stores the callback under the
 * type's number, through Ad1Func to the SDK; the report returns by onNativeMessage to
 * AdSuccessCallBack, which runs what is stored. Interstitials end in Native, directly or after a
 * delay through ChaPing. ShieldAddress is shared with the callers that decide whether to ask for
 * ads, and the lookup started by InitData may change it later.
 */
#include "ads/android_tool.h"

#include "ads/shield_lookup.h"
#include "ads/shield_rules.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace airtime {

Ref<AndroidTool> AndroidTool::single_;

AndroidTool& AndroidTool::single(World& world) {
  if (AndroidTool* tool = single_.get()) return *tool;
  Node& node = world.createNode(std::string(objName));
  AndroidTool& tool = node.addComponent<AndroidTool>();
  // Stored before InitData runs, so that anything reached from there that asks for single() gets
  // this object and does not make a second one.
  single_ = &tool;
  tool.InitData();
  world.keepAcrossLoads(node);
  return tool;
}

void AndroidTool::visitFields(FieldVisitor& f) {
  field(f, "TestMode", TestMode);
  field(f, "ShieldAddress", ShieldAddress);
  field(f, "PinBiAddress", PinBiAddress);
}

void AndroidTool::onCreate() {
  // Keys 0 to 6 exist from here on with empty callbacks, which lets AdSuccessCallBack tell a known
  // type nobody waits for (5, say) from an unknown number such as 7.
  for (std::size_t i = 0; i < kAndroidToolEnumNames.size(); ++i) actions[static_cast<std::int32_t>(i)] = {};
  jo = world().nativePlatform().currentActivity();
}

void AndroidTool::InitData() {
  if (TestMode) return;
  // The rules carry a pointer to this object's own PinBiAddress, so the list must stay in place
  // while the routine runs.
  world().startRoutine(*this, lookUpShield(world(), ShieldAddress, {&PinBiAddress, true, "geo-IP reply not understood: "}));
  // The lookup has only just been sent, so the shield is still on here unless an earlier lookup turned it off.
  if (!ShieldAddress) world().invokeRepeating(*this, "ShowYuanSheng", [this] { ShowYuanSheng(); }, 30.0, 30.0);
}

void AndroidTool::callSdk(std::string_view method, std::vector<std::string> args) {
  if (jo) jo->call(method, args);
  else log::warning("no platform activity: the ad SDK's " + std::string(method) + " was not called");
}

void AndroidTool::ShowBanner() {
  if (TestMode) return;
  callSdk("ShowBanner");
}

void AndroidTool::Native() {
  if (TestMode) return;
  log::info("插屏广告");
  callSdk(gameVideo2);
  // The shield is read when the ad is shown, not when ChaPing scheduled it, so a lookup that ends
  // during the delay still counts. The interstitial above does not depend on the shield; callers
  // check it themselves.
  if (!ShieldAddress) ShowBanner();
}

void AndroidTool::Ad1Func(AndroidToolEnum type) {
  std::string number = std::to_string(static_cast<std::int32_t>(type));
  if (TestMode) {
    // Test mode takes the same path as a real report, so the callback runs before Ad1Func returns.
    AdSuccessCallBack(number);
    return;
  }
  log::info("视频广告" + nameOf(type));
  callSdk(gameVideo1, {number});
}

void AndroidTool::Ad3Func() {
  log::info("按钮插屏广告");
  callSdk(gameVideo3);
}

void AndroidTool::KeFu() {
  log::info("联系客服");
  callSdk(gameVideo4);
}

void AndroidTool::MoreGame() {
  log::info("更多精彩");
  callSdk(gameVideo5);
}

void AndroidTool::QuitGame() {
  log::info("退出游戏");
  callSdk(Quit);
}

void AndroidTool::YinSiButton() {
  log::info("隐私政策");
  callSdk(YinSi);
}

void AndroidTool::ExitCallBack() {
  log::info("退出广告");
  callSdk(gameVideo6);
}

void AndroidTool::TimerAD() {
  log::info("计时广告");
  callSdk(gameVideo7);
}

void AndroidTool::DeleteAllAD() {
  log::info("删除广告");
  callSdk(gameVideo8);
}

void AndroidTool::IniVersion() {
  log::info("选择版本");
  callSdk(Version);
}

void AndroidTool::ChaPing(double delay) { world().invoke(*this, "Native", [this] { Native(); }, delay); }

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
  // Must come before Ad1Func, which in test mode reports at once and would find the old entry. The
  // callback stays after it has run, so a further report of the type runs it again until it is
  // replaced or removed.
  actions[static_cast<std::int32_t>(type)] = std::move(callBack);
  Ad1Func(type);
}

void AndroidTool::RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack) {
  auto entry = actions.find(static_cast<std::int32_t>(type));
  // Comparing first keeps a late removal from taking off a newer callback. The entry is emptied
  // rather than erased, so its number stays a known type.
  if (entry != actions.end() && entry->second == callBack) entry->second = {};
}

void AndroidTool::AdSuccessCallBack(const std::string& text) {
  std::optional<std::int32_t> number = parseRewardReport(text);
  if (!number) {
    log::error("rewarded-video report is not a reward type number: \"" + log::printable(text) + "\"");
    return;
  }
  auto entry = actions.find(*number);
  if (entry == actions.end()) {
    log::error("rewarded-video report for no known reward type: " + std::to_string(*number));
    return;
  }
  if (!entry->second) {
    log::error("此委托没有数据" + nameOf(static_cast<AndroidToolEnum>(*number)));
    return;
  }
  // A copy: the callback may replace or remove itself while it runs.
  AdCallBack callBack = entry->second;
  callBack();
}

void AndroidTool::SetVersion(std::string_view version) { world().settings().setString(kVersionKey, version); }

std::string AndroidTool::GetVersion() { return world().settings().getString(kVersionKey); }

// Only switches buttons on, so their hidden state must come from elsewhere. The channel must match
// exactly: "Vivo" shows kefu, "Oppo" shows both, and other values change nothing.
void AndroidTool::UpdateVersion(Node* kefu, Node* moregame) {
  log::info("zzz更新版本配置");
  std::string version = GetVersion();
  if (version == "Vivo") {
    if (kefu) kefu->setActive(true);
  } else if (version == "Oppo") {
    if (moregame) moregame->setActive(true);
    if (kefu) kefu->setActive(true);
  }
}

void AndroidTool::ShowYuanSheng() {
  log::info("zt");
  ChaPing(1.0);
}

// True means the method name was recognised, even if AdSuccessCallBack then rejects the argument.
bool AndroidTool::onNativeMessage(std::string_view method, const std::string& argument) {
  if (method == "AdSuccessCallBack") {
    AdSuccessCallBack(argument);
    return true;
  }
  if (method == "SetVersion") {
    SetVersion(argument);
    return true;
  }
  return false;
}

}  // namespace airtime
