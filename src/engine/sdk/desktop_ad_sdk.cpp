/*
 * Plays the part of the phone's ad SDK on the desktop. Calls arrive by method name through an
 * activity object, and DesktopAdSdk::call turns them into a banner or card on the ad screen, a
 * page opened by the system, or a message to the report object. A call is logged and recorded
 * before it is acted on, so unknown names are kept too. A reward is reported only from a video's
 * onPlayed, with script_ deciding how long the video runs and what is reported.
 */
#include "engine/sdk/desktop_ad_sdk.h"

#include "engine/sdk/desktop_ad_screen.h"
#include "engine/sdk/native_messages.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/time.h"

namespace airtime {
namespace {

// Where the phone's SDK sends its reports: the game's bridge object.
constexpr const char* kReportObject = "AndroidObj";

// Gives one line for the log, such as Name("a", "b"), with the name and the arguments passed
// through log::printable.
std::string describe(std::string_view method, const std::vector<std::string>& args) {
  std::string text = log::printable(method) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", \"" : "\"") + log::printable(args[i]) + "\"";
  return text + ")";
}

}  // namespace

// Handed out as a shared pointer, so a holder may keep it longer than the SDK lives. The SDK's
// destructor detaches it, after which calls are only logged instead of reaching a dead object.
class DesktopAdSdk::Activity final : public NativeObject {
 public:
  explicit Activity(DesktopAdSdk& sdk) : sdk_(&sdk) {}
  void detach() { sdk_ = nullptr; }
  void call(std::string_view method, const std::vector<std::string>& args) override {
    if (sdk_ != nullptr) sdk_->call(method, args);
    else log::warning("ad SDK call " + describe(method, args) + " after the SDK has gone");
  }

 private:
  DesktopAdSdk* sdk_;
};

DesktopAdSdk::DesktopAdSdk(const Time& time, Settings& settings, SystemServices& system, NativeMessages& messages,
                           DesktopAdScreen& screen)
    : time_(time), settings_(settings), system_(system), messages_(messages), screen_(screen),
      activity_(std::make_shared<Activity>(*this)) {}

DesktopAdSdk::~DesktopAdSdk() { activity_->detach(); }

std::shared_ptr<NativeObject> DesktopAdSdk::currentActivity() { return activity_; }

void DesktopAdSdk::call(std::string_view method, const std::vector<std::string>& args) {
  log::info("ad SDK call: " + describe(method, args));
  calls_.push_back({time_.time(), std::string(method), args});
  if (method == "ShowBanner") {
    screen_.showBanner();
  } else if (method == "ChaPing") {
    interstitial("ChaPing: the interstitial");
  } else if (method == "BtnChaPing") {
    interstitial("BtnChaPing: a button's interstitial");
  } else if (method == "TimerAD") {
    interstitial("TimerAD: the timed interstitial");
  } else if (method == "GameVideo1") {
    rewardedVideo(args);
  } else if (method == "ZevToAndroidExit") {
    // Back is offered at once, and with playsFor at 0 the card stays until a button is pressed;
    // only Quit runs the lambda.
    screen_.show({"Leave the game?", "ZevToAndroidExit: the exit ad", 0.0, "Back", 0.0, nullptr, "Quit",
                  [this] { quit(); }});
  } else if (method == "KeFu") {
    screen_.show({"Customer service", "KeFu: the customer-service page", 0.0, "Close", 0.0, nullptr, {}, nullptr});
  } else if (method == "Hide") {
    openPage("ads.privacyPage", "the privacy page");
  } else if (method == "MoreGame") {
    openPage("ads.moreGamesPage", "the more-games page");
  } else if (method == "Version") {
    reportChannel();
  } else if (method == "DeleteAllAD") {
    screen_.hideBanner();
    // This drops a running rewarded video as well, and since clearCards runs no onPlayed, that
    // video reports nothing.
    screen_.clearCards();
  } else if (method == "QuitGame" || method == "Quit") {
    quit();
  } else {
    log::warning("ad SDK: no method " + describe(method, args));
  }
}

void DesktopAdSdk::interstitial(std::string detail) {
  screen_.show({"Interstitial ad", std::move(detail), kInterstitialClosableAfter, "Close", 0.0, nullptr, {}, nullptr});
}

void DesktopAdSdk::rewardedVideo(const std::vector<std::string>& args) {
  std::string type = args.empty() ? std::string() : args.front();
  // An empty reportText still counts as set: "text=" reports an empty string, not the type.
  std::string report = script_.reportText.value_or(type);
  bool rewards = !script_.neverReward;
  // The -1 removes the close button, but Skip is the action button and is there from the first
  // frame. Having no onAction, it just closes the card as not played, so a skipped video gives no
  // reward.
  AdCard card{"Rewarded video", "GameVideo1: reward type " + log::printable(type), -1.0, "Close", script_.rewardSeconds,
              nullptr, "Skip", nullptr};
  // report and rewards are copied, so a later change of script_ leaves a video already asked for
  // as it was. `this` is not owned: the SDK must still exist when the card ends.
  card.onPlayed = [this, report, rewards] {
    if (!rewards) {
      log::info("ad SDK: the video ended; no reward is reported (--ads-sdk never)");
      return;
    }
    log::info("ad SDK: the video was watched; reporting \"" + log::printable(report) + "\" to " + kReportObject);
    messages_.post(kReportObject, "AdSuccessCallBack", report);
  };
  // A video of 0 seconds cannot be shown for a frame: its end is due at once.
  if (card.playsFor <= 0.0) {
    // With reward=0 the report is posted within the GameVideo1 call itself, ahead of any cards
    // still on screen or waiting.
    card.onPlayed();
    return;
  }
  screen_.show(std::move(card));
}

void DesktopAdSdk::openPage(std::string_view setting, std::string_view what) {
  std::string address = settings_.getString(setting);
  if (address.empty()) {
    log::warning("ad SDK: no address for " + std::string(what) + " (text setting " + std::string(setting) + ")");
    return;
  }
  system_.openUrl(address);
}

// The channel goes back as a message because call returns nothing; without the setting, no answer
// is sent.
void DesktopAdSdk::reportChannel() {
  std::string channel = settings_.getString("ads.sdkChannel");
  if (channel.empty()) {
    log::info("ad SDK: no channel to report (text setting ads.sdkChannel)");
    return;
  }
  messages_.post(kReportObject, "SetVersion", channel);
}

void DesktopAdSdk::quit() {
  // Reached from the QuitGame and Quit calls and from the exit card's button; quit_ may be empty,
  // and then the request is only logged.
  if (quit_) quit_();
  else log::info("ad SDK: quit (nothing here to quit)");
}

}  // namespace airtime
