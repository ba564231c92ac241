/*
 * Reads the --ads-sdk text by trying three forms in turn; a match sets one field and leaves the
 * others at their defaults, and text that fits none ends in the error.
 */
#include "engine/sdk/ad_sdk_script.h"

#include <charconv>
#include <cmath>

namespace airtime {

std::optional<AdSdkScript> parseAdSdkScript(std::string_view text, std::string& error) {
  AdSdkScript script;
  if (text == "never") {
    script.neverReward = true;
    return script;
  }
  if (text.starts_with("text=")) {
    script.reportText = std::string(text.substr(5));
    return script;
  }
  if (text.starts_with("reward=")) {
    std::string_view number = text.substr(7);
    double seconds = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The number must fill the rest of the text: "5s" stops at the s and is refused, as are inf,
    // nan and -1, while 0 passes.
    if (ec == std::errc() && end == number.data() + number.size() && std::isfinite(seconds) && seconds >= 0) {
      script.rewardSeconds = seconds;
      return script;
    }
  }
  error = "--ads-sdk needs reward=SECONDS, never or text=TEXT, got \"" + std::string(text) + "\"";
  return std::nullopt;
}

}  // namespace airtime
