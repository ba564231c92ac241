// The game's ads through `airtime run --scene 0`, as a player meets them: the consent dialog of a first start,
// the next start passing it by itself, and, with a local geo-IP service over HTTPS, the reward box in front of a
// level (shield off) or none at all (shield on).
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "support/airtime_process.h"
#include "support/files.h"
#include "support/https_test_server.h"

namespace airtime {
namespace {

using nlohmann::json;

std::string geoIpReply(const std::string& city) {
  return R"({"code": "200", "data": {"country": "中国", "province": "河北省", "city": ")" + city +
         R"(", "ip": "1.2.3.4", "server_time": "2024-05-15 18:00:00"}})";
}

class AdsFlow : public testing::Test {
 protected:
  AdsFlow() : authority_(TestAuthority::make(certificates_.path(), "geo-ip")) {}

  // Runs the game from scene 0 for `seconds` with the keys; the report's samples, or none on failure.
  json play(const json& keys, double seconds, const std::string& extra = "") {
    std::filesystem::path inputs = data_.path() / "inputs.json";
    std::filesystem::path report = data_.path() / "report.json";
    writeBytes(inputs, json{{"keys", keys}}.dump());
    ProcessOutcome o = runAirtime("run --scene 0 --seconds " + std::to_string(seconds) + " --inputs " +
                                  inputs.string() + " --report " + report.string() + " --data-dir " +
                                  data_.path().string() + " " + extra);
    EXPECT_EQ(o.exitCode, 0) << o.output;
    if (o.exitCode != 0) return json::array();
    return json::parse(readBytes(report))["samples"];
  }
  // Settings of a player who has consented, asking the geo-IP service at `service` (trusting the test's CA).
  void settings(const std::string& service) {
    json values = {{"YinSi", {{"int", 1}}}};
    if (!service.empty()) {
      values["ads.geoIpService"] = {{"text", service}};
      values["ads.geoIpCaFile"] = {{"text", authority_.caFile.string()}};
    }
    writeBytes(data_.path() / "settings.json", json{{"format", 1}, {"values", values}}.dump());
  }
  json storedSettings() { return json::parse(readBytes(data_.path() / "settings.json"))["values"]; }

  TempDir certificates_;
  TestAuthority authority_;
  TempDir data_;
};

// The run clock of the first sample in that scene, or -1.
double arrivalIn(const json& samples, const std::string& scene) {
  for (const json& s : samples)
    if (s["flow"]["scene"] == scene) return s["t"];
  return -1.0;
}

const json& sampleAt(const json& samples, double t) {
  for (const json& s : samples)
    if (s["t"].get<double>() >= t - 1e-6) return s;
  return samples.back();
}

std::vector<std::string> methods(const json& sample) {
  std::vector<std::string> names;
  for (const json& call : sample["ads"]["sdkCalls"]) names.push_back(call["method"]);
  return names;
}

TEST_F(AdsFlow, AFirstStartWaitsForConsentAndTheNextStartPassesThePanelByItself) {
  json first = play(json::array({{{"t", 0}}, {{"t", 3.0}, {"clicks", {"AcceptButton"}}}}), 6.0,
                    "--track \"Consent Dialog\"");
  ASSERT_FALSE(first.empty());
  for (const json& s : first) {
    if (s["t"].get<double>() > 2.95) break;
    EXPECT_EQ(s["flow"]["scene"], "Start") << s["t"];
    EXPECT_EQ(s["tracked"]["Consent Dialog"]["active"], true) << s["t"];
  }
  EXPECT_EQ(sampleAt(first, 3.1)["tracked"]["Consent Dialog"]["active"], false);
  // Accepted at 3 s, the title is there 2 s later (carried out at the start of the next frame).
  EXPECT_NEAR(arrivalIn(first, "Main Title"), 5.1, 1e-6);
  EXPECT_EQ(storedSettings()["YinSi"]["int"], 1);

  json again = play(json::array({{{"t", 0}}}), 3.0, "--track \"Consent Dialog\"");
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again[0]["flow"]["scene"], "Start");
  EXPECT_EQ(again[0]["tracked"]["Consent Dialog"]["active"], false);
  EXPECT_NEAR(arrivalIn(again, "Main Title"), 2.1, 1e-6);
}

// From the title to the menu, Ridge Run picked and opened at 4.5 s.
json openRidgeRun() {
  return json::array({{{"t", 0}},
                      {{"t", 2.5}, {"clicks", {"StartButton"}}},
                      {{"t", 4.0}, {"clicks", {"Ridge Run Picture"}}},
                      {{"t", 4.5}, {"clicks", {"OpenButton"}}}});
}

TEST_F(AdsFlow, WithTheShieldOffOpeningALevelShowsTheRewardBoxAndSixTapsLoadItASecondAfterTheFill) {
  HttpsTestServer service(authority_, {200, geoIpReply("保定市")});
  settings(service.baseUrl());
  json keys = openRidgeRun();
  keys.push_back({{"t", 6.0}, {"clicks", json::array({"Chest", "Chest", "Chest", "Chest", "Chest", "Chest"})}});
  json samples = play(keys, 8.0);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(sampleAt(samples, 2.0)["ads"]["shield"], false);  // the lookup was in before any ad was due
  EXPECT_THAT(methods(sampleAt(samples, 4.4)), testing::ElementsAre("ShowBanner"));  // the menu's banner

  const json& waiting = sampleAt(samples, 5.0);
  EXPECT_EQ(waiting["flow"]["scene"], "Menu");
  EXPECT_EQ(waiting["ads"]["rewardBox"]["active"], true);
  EXPECT_EQ(waiting["ads"]["isRuning"], true);
  EXPECT_EQ(waiting["ads"]["rewardBox"]["fill"], 0.0);
  const json& filled = sampleAt(samples, 6.1);
  EXPECT_FLOAT_EQ(filled["ads"]["rewardBox"]["fill"].get<float>(), 0.6f - 0.1f / 3.0f);  // a tenth of a second drained
  EXPECT_EQ(filled["flow"]["scene"], "Menu");
  EXPECT_EQ(sampleAt(samples, 6.9)["ads"]["rewardBox"]["active"], true);
  // The box closes at 7.0 s and the level load it runs is carried out at the start of the next frame.
  EXPECT_NEAR(arrivalIn(samples, "Ridge Run"), 7.1, 1e-6);
  const json& after = sampleAt(samples, 7.1);
  EXPECT_EQ(after["ads"]["rewardBox"]["active"], false);
  EXPECT_EQ(after["ads"]["isRuning"], false);
  // The video asked for at the fill of 0.6 (type 0, None), and the interstitial of the fill of 0.2 a second
  // later, with its banner.
  const json& calls = samples.back()["ads"]["sdkCalls"];
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[1]["method"], "GameVideo1");
  EXPECT_EQ(calls[1]["args"], json::array({"0"}));
  EXPECT_EQ(calls[2]["method"], "ChaPing");
  // (Game time summed frame by frame may fall a hair short of the second: then it runs a frame later.)
  EXPECT_NEAR(calls[2]["t"].get<double>() - calls[1]["t"].get<double>(), 1.0, 1.0 / 60 + 1e-6);
}

// The Vehicle Test is driven like a level and its name does not begin with "M": the menu's Vehicle Test button
// meets the reward box as Open does, while its own Menu button goes back at once.
TEST_F(AdsFlow, WithTheShieldOffTheVehicleTestWaitsForTheRewardBoxLikeALevelAndItsMenuButtonDoesNot) {
  HttpsTestServer service(authority_, {200, geoIpReply("保定市")});
  settings(service.baseUrl());
  json keys = json::array({{{"t", 0}},
                           {{"t", 2.5}, {"clicks", {"StartButton"}}},
                           {{"t", 4.5}, {"clicks", {"VehicleTestButton"}}},
                           {{"t", 6.0}, {"clicks", json::array({"Chest", "Chest", "Chest", "Chest", "Chest", "Chest"})}},
                           {{"t", 8.0}, {"clicks", {"TestMenuButton"}}}});
  json samples = play(keys, 8.5);
  ASSERT_FALSE(samples.empty());
  const json& waiting = sampleAt(samples, 5.0);
  EXPECT_EQ(waiting["flow"]["scene"], "Menu");
  EXPECT_EQ(waiting["ads"]["rewardBox"]["active"], true);
  EXPECT_NEAR(arrivalIn(samples, "Vehicle Test"), 7.1, 1e-6);
  // Back in the menu in the frame after the click, with no box in between.
  const json& back = sampleAt(samples, 8.1);
  EXPECT_EQ(back["flow"]["scene"], "Menu");
  EXPECT_EQ(back["ads"]["rewardBox"]["active"], false);
}

TEST_F(AdsFlow, WithTheShieldOnTheLevelLoadsAtOnceWithoutAnyAd) {
  HttpsTestServer service(authority_, {200, geoIpReply("北京市")});  // a city on the list
  settings(service.baseUrl());
  json samples = play(openRidgeRun(), 6.0);
  ASSERT_FALSE(samples.empty());
  EXPECT_NEAR(arrivalIn(samples, "Ridge Run"), 4.6, 1e-6);
  for (const json& s : samples) {
    EXPECT_EQ(s["ads"]["shield"], true) << s["t"];
    EXPECT_EQ(s["ads"]["rewardBox"]["active"], false) << s["t"];
  }
  EXPECT_THAT(methods(samples.back()), testing::IsEmpty());  // no interstitial, no banner, nothing
}

}  // namespace
}  // namespace airtime
