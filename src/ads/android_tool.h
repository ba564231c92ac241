// The bridge to the phone's ad and privacy SDK, and the shield. Every ad goes through here: the SDK's methods
// are called by name on the platform's current activity, and the SDK's reports of watched rewarded videos come
// back as messages to this object ("AndroidObj"). At creation the bridge asks the geo-IP service where the
// player is; the shield (ShieldAddress: ads suppressed) stays on until that lookup turns it off, which it does
// only for a city outside PinBiAddress in a province other than "广东省".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_callback.h"
#include "ads/android_tool_enum.h"
#include "platform/component.h"
#include "platform/native_platform.h"
#include "platform/object.h"

namespace airtime {

class NativeObject;
class Node;
class World;

class AndroidTool final : public Component, public NativeMessageReceiver {
 public:
  // The SDK's names.
  static constexpr std::string_view objName = "AndroidObj";
  static constexpr std::string_view gameVideo1 = "GameVideo1";
  static constexpr std::string_view gameVideo2 = "ChaPing";
  static constexpr std::string_view gameVideo3 = "BtnChaPing";
  static constexpr std::string_view gameVideo4 = "KeFu";
  static constexpr std::string_view gameVideo5 = "MoreGame";
  static constexpr std::string_view gameVideo6 = "ZevToAndroidExit";
  static constexpr std::string_view gameVideo7 = "TimerAD";
  static constexpr std::string_view gameVideo8 = "DeleteAllAD";
  static constexpr std::string_view Version = "Version";
  static constexpr std::string_view YinSi = "Hide";
  static constexpr std::string_view Quit = "QuitGame";
  // The stored text setting of the build's distribution channel.
  static constexpr std::string_view kVersionKey = "VersionNum";

  // No SDK calls for banners and interstitials, rewarded videos succeed at once, no lookup (the shield stays on).
  bool TestMode = false;
  bool ShieldAddress = true;
  std::vector<std::string> PinBiAddress = {"广州市", "厦门市", "北京市", "西安市", "深圳市", "苏州市", "长沙市", "南京市",
                                           "东莞市", "杭州市", "重庆市", "成都市", "武汉市", "福州市", "上海市"};
  // Per reward type number, what runs when the SDK reports a video of that type as watched.
  std::map<std::int32_t, AdCallBack> actions;
  // The platform's current activity, on which the SDK's methods are called.
  std::shared_ptr<NativeObject> jo;

  // The bridge; made on first use as the object "AndroidObj", kept across scene loads, its lookup started.
  static AndroidTool& single(World& world);
  // The bridge if it has been made, without making it.
  static AndroidTool* existing() { return single_.get(); }

  void visitFields(FieldVisitor& f) override;
  // Fills actions with an empty entry per reward type and takes the platform's activity.
  void onCreate() override;

  // Starts the lookup (not in test mode).
  void InitData();

  // --- Operations that call the SDK ---
  void ShowBanner();
  // The interstitial ("ChaPing"), and the banner after it while the shield is off.
  void Native();
  // A rewarded video of that type ("GameVideo1").
  void Ad1Func(AndroidToolEnum type);
  void Ad3Func();
  void KeFu();
  void MoreGame();
  void QuitGame();
  void YinSiButton();
  void ExitCallBack();
  void TimerAD();
  void DeleteAllAD();
  void IniVersion();

  // --- Operations without an SDK call ---
  // Native() after `delay` seconds of game time.
  void ChaPing(double delay);
  // Registers callBack for the type, replacing what was there, and asks for a rewarded video of it.
  void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
  // Takes callBack off the type's entry, if it is the one there.
  void RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack);
  // The SDK's report of a watched video: the reward type number in decimal.
  void AdSuccessCallBack(const std::string& text);
  void SetVersion(std::string_view version);
  std::string GetVersion();
  // Shows the customer-service and more-games buttons the stored channel offers.
  void UpdateVersion(Node* kefu, Node* moregame);
  // The periodic native ad: an interstitial a second later.
  void ShowYuanSheng();

  // AdSuccessCallBack and SetVersion, as the SDK sends them.
  bool onNativeMessage(std::string_view method, const std::string& argument) override;

 private:
  void callSdk(std::string_view method, std::vector<std::string> args = {});

  static Ref<AndroidTool> single_;
};

}  // namespace airtime
