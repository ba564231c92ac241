// The Vehicle Test scene and the Second Family scene through `airtime run`: the debug menu clicked as a player
// would (its settings, a vehicle button, the menu gone), the chosen vehicle followed, shown and driven; and the
// second family's car driven by ControlScript2 with its fixed settings.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/airtime_process.h"
#include "support/files.h"

namespace airtime {
namespace {

using nlohmann::json;

// Every test writes its key list into its own scratch folder, runs the executable once and judges
// the samples in the report. run gives the raw outcome, for a run that is meant to fail; samples
// also demands exit code 0 and parses the report.
class VariantScenes : public testing::Test {
 protected:
  ProcessOutcome run(const std::string& scene, const json& keys, double seconds) {
    std::filesystem::path inputs = data_.path() / "inputs.json";
    writeBytes(inputs, json{{"keys", keys}}.dump());
    return runAirtime("run --scene \"" + scene + "\" --seconds " + std::to_string(seconds) + " --inputs " +
                      inputs.string() + " --report " + report().string() + " --data-dir " + data_.path().string());
  }
  // A failed run yields an empty array after a non-fatal failure, so a caller must assert on the
  // size before it uses at, which needs at least one sample.
  json samples(const std::string& scene, const json& keys, double seconds) {
    ProcessOutcome o = run(scene, keys, seconds);
    EXPECT_EQ(o.exitCode, 0) << o.output;
    if (o.exitCode != 0) return json::array();
    return json::parse(readBytes(report()))["samples"];
  }
  std::filesystem::path report() const { return data_.path() / "report.json"; }
  // Gives the first sample at or after t, or the last one when t lies past the end. The 1e-6 lets
  // a time that rounds to just under t still count. The result refers into the samples passed in,
  // so they must outlive it.
  static const json& at(const json& samples, double t) {
    for (const json& s : samples)
      if (s["t"].get<double>() >= t - 1e-6) return s;
    return samples.back();
  }

  TempDir data_;
};

TEST_F(VariantScenes, TheVehicleTestMenuChoosesTheVehicleWithItsSettingsAndItDrives) {
  // A click finds its button by the label shown at that moment, so the order matters: the boost
  // button reads 0, then 1, and two clicks leave type 2. Clicking "Auto Shift : On" turns it off.
  // "Bike" comes last because choosing a vehicle takes the menu away.
  json keys = json::array({
      {{"t", 0.2}, {"guiClicks", {"Boost Type: 0"}}},
      {{"t", 0.3}, {"guiClicks", {"Boost Type: 1"}}},
      {{"t", 0.4}, {"guiClicks", {"Auto Shift : On"}}},
      {{"t", 0.5}, {"guiClicks", {"Bike"}}},
      {{"t", 2.5}, {"accel", 1}},
      {{"t", 5.0}, {"steer", 0.5}},
  });
  json s = samples("Vehicle Test", keys, 7.5);
  ASSERT_GT(s.size(), 70u);
  // The vehicle is clicked at 0.5 s, so the sample at 0.4 s still has neither a car nor a display.
  EXPECT_TRUE(at(s, 0.4)["vehicle"].is_null()) << "no vehicle until one is chosen";
  EXPECT_TRUE(at(s, 0.4)["hud"].is_null()) << "the display waits for it";
  const json& chosen = at(s, 1.0);
  ASSERT_FALSE(chosen["vehicle"].is_null());
  EXPECT_EQ(chosen["vehicle"]["boostType"], 2);
  EXPECT_GE(chosen["vehicle"]["boostBurnRate"].get<double>(), 5.0) << "boost type 2's floor";
  EXPECT_FALSE(chosen["vehicle"]["autoShift"].get<bool>());
  EXPECT_FALSE(chosen["camera"]["toTarget"].is_null()) << "the chase camera follows it";
  EXPECT_FALSE(chosen["hud"].is_null()) << "the display shows it";
  // Manual gears from gear 1 under the accelerator.
  const json& later = at(s, 7.5);
  EXPECT_GT(later["vehicle"]["forwardSpeed"].get<double>(), 5.0);
  EXPECT_GT(later["vehicle"]["position"][2].get<double>(), 10.0);
  EXPECT_GT(later["vehicle"]["position"][0].get<double>(), 1.0) << "the touch steering steers the menu's vehicle";
  EXPECT_FALSE(later["vehicle"]["crashing"].get<bool>());
  EXPECT_NE(later["hud"]["speed"], "0");
}

TEST_F(VariantScenes, AfterTheChoiceTheMenuButtonsAreGone) {
  json keys = json::array({{{"t", 0.2}, {"guiClicks", {"RWD Car"}}}, {{"t", 0.5}, {"guiClicks", {"Tank"}}}});
  // This calls run and not samples, because the second click must fail: by 0.5 s the menu has
  // gone, and the run ends with code 2 and names the missing label.
  ProcessOutcome o = run("Vehicle Test", keys, 1.0);
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.output.find("clicks the GUI button \"Tank\", but the GUI pass after its time showed no button of that "
                          "label"),
            std::string::npos)
      << o.output;
}

TEST_F(VariantScenes, TheSecondFamilysCarDrivesOnItsHubsTouchValuesWithFixedSettings) {
  // The scene is given as a file path here, not by name. The throttle opens at 1.5 s and the
  // steering at 5 s, so the samples at 1.4, 5 and 7 s show the car parked, driven straight and
  // turned.
  json s = samples(std::string(AIRTIME_ASSET_DIR) + "/scenes/second_family.json",
                   json::array({{{"t", 1.5}, {"accel", 1}}, {{"t", 5.0}, {"steer", 0.5}}}), 7.0);
  ASSERT_GT(s.size(), 60u);
  const json& parked = at(s, 1.4);
  ASSERT_FALSE(parked["vehicle"].is_null());
  EXPECT_TRUE(parked["vehicle"]["autoShift"].get<bool>());
  EXPECT_EQ(parked["vehicle"]["boostType"], 0);
  EXPECT_TRUE(parked["vehicle"]["oneGrounded"].get<bool>());
  EXPECT_FALSE(parked["camera"]["toTarget"].is_null());
  EXPECT_FALSE(parked["hud"].is_null());
  const json& driven = at(s, 5.0);
  EXPECT_GT(driven["vehicle"]["forwardSpeed"].get<double>(), 8.0);
  // Passes if the text holds any character but a zero, so "012" passes while "0" and "000" fail.
  EXPECT_NE(driven["hud"]["speed"].get<std::string>().find_first_not_of('0'), std::string::npos);
  const json& turned = at(s, 7.0);
  EXPECT_GT(turned["vehicle"]["position"][0].get<double>(), 5.0) << "half steer turns it right";
  EXPECT_FALSE(turned["vehicle"]["crashing"].get<bool>());
  EXPECT_GT(turned["vehicle"]["upDot"].get<double>(), 0.9);
}

}  // namespace
}  // namespace airtime
