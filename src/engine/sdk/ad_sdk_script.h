// How the desktop ad SDK plays rewarded videos, for headless runs and tests (`airtime run --ads-sdk ...`):
//   reward=N   the video runs N seconds, then its reward is reported (the default: reward=5)
//   never      the video runs 5 seconds and no reward is reported
//   text=T     the video runs 5 seconds, then T is reported in place of the reward type's number
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace airtime {

struct AdSdkScript {
  double rewardSeconds = 5.0;
  bool neverReward = false;
  std::optional<std::string> reportText;
};

// nullopt, with `error` saying why, when the text is none of the forms above.
std::optional<AdSdkScript> parseAdSdkScript(std::string_view text, std::string& error);

}  // namespace airtime
