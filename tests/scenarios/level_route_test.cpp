// Every level's route (tests/data/routes/NAME.json, recorded from NAME.plan.json by scripts/record_route.py)
// drives the RWD Car from the start gate to the finish gate through `airtime run`: the level ends, and it ends
// one to three minutes into the run, as for a fair player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

// Each plan file in the routes folder becomes one test. The names gathered from the folder are the
// test parameters, and each test loads its plan for the scene and spawn arguments and its
// recording for the keys. It plays them once and searches the samples in time order for the end of
// the level.
const std::filesystem::path kRoutes = std::filesystem::path(AIRTIME_TEST_DATA_DIR) / "routes";

// Only the plan files are looked at, so a plan without a recording still yields a test. A missing
// folder gives an empty list, and sorting is needed because directory iteration has no fixed
// order.
std::vector<std::string> routeNames() {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(kRoutes)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(kRoutes)) {
    std::string file = entry.path().filename().string();
    const std::string suffix = ".plan.json";
    if (file.size() > suffix.size() && file.ends_with(suffix)) names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

class LevelRoute : public testing::TestWithParam<std::string> {};

TEST_P(LevelRoute, DrivesFromTheStartToTheFinishInOneToThreeMinutes) {
  json plan = json::parse(readBytes(kRoutes / (GetParam() + ".plan.json")));
  json route = json::parse(readBytes(kRoutes / (GetParam() + ".json")));
  TempDir data;
  std::string args;
  for (const json& a : plan.value("args", json::array())) args += " \"" + a.get<std::string>() + "\"";
  // The run lasts 20 s beyond the 180 s limit, so a slightly slow route fails on its time and not
  // as one that never ended.
  json samples = runScene(plan["scene"], data, route["keys"], 200.0, args);
  ASSERT_FALSE(samples.empty());
  const json* end = nullptr;
  for (const json& s : samples) {
    // A sample without this state reads as an empty string and counts as not ended.
    if (s["flow"]["states"].value("Level Flow", "") == "Level End") {
      end = &s;
      break;
    }
    ASSERT_GT(s["vehicle"]["position"][1].get<double>(), -50.0) << "fell out of the world at t = " << s["t"];
  }
  ASSERT_NE(end, nullptr) << "the level never ended; the car was at " << samples.back()["vehicle"]["position"];
  EXPECT_GE((*end)["t"].get<double>(), 60.0);
  EXPECT_LE((*end)["t"].get<double>(), 180.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoute, testing::ValuesIn(routeNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // ridge_run -> RidgeRun
                           std::string name;
                           bool upper = true;
                           for (char c : param.param) {
                             if (c == '_') {
                               upper = true;
                               continue;
                             }
                             // std::toupper is undefined for negative values, hence the cast to
                             // unsigned char first.
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                             upper = false;
                           }
                           return name;
                         });
// Without this, GoogleTest reports a failure when no plans are found.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelRoute);

}  // namespace
}  // namespace airtime
