// The second bridge: the same SDK methods called straight on the platform's activity, without the shield or
// the reward callbacks. The game uses only Quit() (the consent panel's refuse button), which does nothing; the
// rest are there for menu buttons set up in scenes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/android_tool_enum.h"
#include "platform/component.h"
#include "platform/object.h"

namespace airtime {

class NativeObject;
class World;

class AdManager final : public Component {
 public:
  // Made on first use as the object "AdManager".
  static AdManager& single(World& world);

  void onCreate() override;

  void Quit() {}
  void ShowBanner() {}
  // An interstitial ("ChaPing") with its banner.
  void ShowNative();
  void ShowVideo(AndroidToolEnum type);
  void KeFu();
  void MoreGame();
  void YinSi();
  void QuitGame();

 private:
  void callSdk(std::string_view method, std::vector<std::string> args = {});

  std::shared_ptr<NativeObject> activity_;
  static Ref<AdManager> single_;
};

}  // namespace airtime
