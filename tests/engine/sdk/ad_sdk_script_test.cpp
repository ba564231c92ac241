// The --ads-sdk forms.
#include <gtest/gtest.h>

#include "engine/sdk/ad_sdk_script.h"

namespace airtime {
namespace {

// Runs a table of script texts through parseAdSdkScript. Accepted texts are compared field by
// field, and refused ones must give no script and an error that quotes the text. Forms that set no
// countdown expect 5 seconds.
TEST(AdSdkScript, ParsesEachFormAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    double seconds;
    bool never;
    // An empty report and no report differ: "text=" gives an empty string, the other accepted
    // forms nullopt.
    std::optional<std::string> report;
  };
  const Case cases[] = {
      {"reward=5", true, 5.0, false, std::nullopt},
      {"reward=0.5", true, 0.5, false, std::nullopt},
      {"reward=0", true, 0.0, false, std::nullopt},
      {"never", true, 5.0, true, std::nullopt},
      {"text=abc", true, 5.0, false, "abc"},
      {"text=", true, 5.0, false, ""},
      {"reward=-1", false, 0, false, std::nullopt},
      {"reward=", false, 0, false, std::nullopt},
      {"reward=5s", false, 0, false, std::nullopt},
      {"reward=inf", false, 0, false, std::nullopt},
      {"Never", false, 0, false, std::nullopt},
      {"", false, 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<AdSdkScript> script = parseAdSdkScript(c.text, error);
    // Stops the test on a mismatch, before an empty result could be dereferenced below.
    ASSERT_EQ(script.has_value(), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(script->rewardSeconds, c.seconds);
    EXPECT_EQ(script->neverReward, c.never);
    EXPECT_EQ(script->reportText, c.report);
  }
}

}  // namespace
}  // namespace airtime
