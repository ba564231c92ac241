// The phone's ad and privacy SDK on desktop: the current activity answers every method name the game calls
// and shows on the ad screen what the phone would. Each call is logged with its arguments and kept in calls().
//
//   ShowBanner                      the banner strip
//   ChaPing, BtnChaPing, TimerAD    an interstitial card the player closes after 2 s
//   GameVideo1 TYPE                 a rewarded-video card with a countdown; at its end the reward is reported
//                                   to "AndroidObj" AdSuccessCallBack with TYPE (as the script says)
//   ZevToAndroidExit                the exit card: quit, or back to the game
//   KeFu                            the customer-service card
//   Hide, MoreGame                  the privacy page and the more-games page in the browser (the text
//                                   settings ads.privacyPage and ads.moreGamesPage)
//   Version                         reports the build's channel (text setting ads.sdkChannel), if one is set,
//                                   to "AndroidObj" SetVersion
//   DeleteAllAD                     takes the banner and every card away
//   QuitGame, Quit                  quits the game
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/ad_sdk_script.h"
#include "platform/native_platform.h"

namespace airtime {

class DesktopAdScreen;
class NativeMessages;
class Settings;
class SystemServices;
class Time;

inline constexpr double kInterstitialClosableAfter = 2.0;

class DesktopAdSdk final : public NativePlatform {
 public:
  struct Call {
    double time;  // game time of the call
    std::string method;
    std::vector<std::string> args;
  };

  DesktopAdSdk(const Time& time, Settings& settings, SystemServices& system, NativeMessages& messages,
               DesktopAdScreen& screen);
  // The activity stays valid for whoever holds it; calls on it after this are logged and dropped.
  ~DesktopAdSdk() override;
  DesktopAdSdk(const DesktopAdSdk&) = delete;
  DesktopAdSdk& operator=(const DesktopAdSdk&) = delete;

  std::shared_ptr<NativeObject> currentActivity() override;

  void setScript(AdSdkScript script) { script_ = std::move(script); }
  // What QuitGame does; with none, the call is only logged.
  void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }
  const std::vector<Call>& calls() const { return calls_; }

  // The activity's side.
  void call(std::string_view method, const std::vector<std::string>& args);

 private:
  class Activity;

  void interstitial(std::string detail);
  void rewardedVideo(const std::vector<std::string>& args);
  void openPage(std::string_view setting, std::string_view what);
  void reportChannel();
  void quit();

  const Time& time_;
  Settings& settings_;
  SystemServices& system_;
  NativeMessages& messages_;
  DesktopAdScreen& screen_;
  AdSdkScript script_;
  std::function<void()> quit_;
  std::vector<Call> calls_;
  std::shared_ptr<Activity> activity_;
};

}  // namespace airtime
