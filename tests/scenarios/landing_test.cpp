// Landings on the Proving Ground through `airtime run`: the RWD Car comes down on its wheels off the ramps, the
// slope and the jump line, and from drops as high as the track holds, without crashing; landing on its roof or
// its side, or driving into the 45° face, still crashes it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

struct Landing {
  const char* name;
  const char* spawn;
  const char* keys;  // the input file's keys
  double seconds;
};

void PrintTo(const Landing& c, std::ostream* out) { *out << c.name; }

constexpr const char* kFullThrottle = R"([{"t": 0, "accel": 1}])";
constexpr const char* kNoInput = "[]";

// A flight this long is the landing a case is about (the drop from a spawn 1 m up is shorter).
constexpr double kLongFlight = 0.5;

json run(const TempDir& data, const Landing& c) {
  return runProvingGround(data, json::parse(c.keys), c.seconds, std::string("--spawn ") + c.spawn);
}

class WheelsDownLanding : public testing::TestWithParam<Landing> {
 protected:
  TempDir data_;
};

const Landing kWheelsDown[] = {
    {"OverTheTopOfTheThirtyDegreeRamp", "-100,1,10,0", kFullThrottle, 9.0},
    {"OverTheTopOfTheTenDegreeSlope", "100,1,0,0", kFullThrottle, 10.0},
    {"OverTheJumpLine", "-160,1,0,0", kFullThrottle, 10.0},
    // A little roll as it leaves: one side's wheels come down first.
    {"OverTheTenDegreeSlopeAfterAShortRoll", "100,1,0,0",
     R"([{"t": 0, "accel": 1}, {"t": 8.0, "axes": {"Roll": 1}}, {"t": 8.1, "axes": {"Roll": 0}}])", 10.0},
    {"OffTheFifteenDegreeRampAfterAShortRoll", "-60,1,10,0",
     R"([{"t": 0, "accel": 1}, {"t": 5.8, "axes": {"Roll": 0.5}}, {"t": 6.2, "axes": {"Roll": 0}}])", 9.0},
    {"DroppedFromThreeMetres", "0,3,0,0", kNoInput, 3.0},
    {"DroppedFromEightMetres", "0,8,0,0", kNoInput, 3.0},
    {"DroppedFromTwentyMetres", "0,20,0,0", kNoInput, 4.0},
};

TEST_P(WheelsDownLanding, LandsUprightAndNeverCrashes) {
  json samples = run(data_, GetParam());
  ASSERT_FALSE(samples.empty());
  int landings = 0;
  double leftGround = 0;
  bool inAir = false;
  for (const json& s : samples) {
    const json& v = s["vehicle"];
    double t = s["t"].get<double>();
    EXPECT_FALSE(v["crashing"].get<bool>()) << "at " << t;
    bool grounded = v["oneGrounded"].get<bool>();
    if (!grounded && !inAir) leftGround = t;
    if (grounded && inAir && t - leftGround >= kLongFlight) {
      ++landings;
      EXPECT_GT(v["upDot"].get<double>(), 0.9) << "came down on its wheels at " << t;
    }
    inAir = !grounded;
  }
  EXPECT_GE(landings, 1) << "a flight of " << kLongFlight << " s or more ended on the ground";
  const json& last = samples.back()["vehicle"];
  EXPECT_TRUE(last["allGrounded"].get<bool>());
  EXPECT_GT(last["upDot"].get<double>(), 0.95);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelsDownLanding, testing::ValuesIn(kWheelsDown),
                         [](const testing::TestParamInfo<Landing>& test) { return test.param.name; });

struct Crash {
  Landing how;
  // The vehicle's up · world up and its speed in the last sample before the crash.
  double upDotLow, upDotHigh;
  double speedLow, speedHigh;
};

void PrintTo(const Crash& c, std::ostream* out) { *out << c.how.name; }

class StillCrashes : public testing::TestWithParam<Crash> {
 protected:
  TempDir data_;
};

const Crash kCrashes[] = {
    // Four tenths of pitch input turn the car half over off the 30° ramp.
    {{"LandingOnTheRoof", "-100,1,10,0", R"([{"t": 0, "accel": 1}, {"t": 3.2, "lean": [0.4, 0]}])", 9.0},
     -1.0, -0.5, 0, 100},
    // Half a second of full roll off the 30° ramp turns it onto its side.
    {{"LandingOnItsSide", "-100,1,10,0",
      R"([{"t": 0, "accel": 1}, {"t": 6.2, "axes": {"Roll": 1}}, {"t": 6.7, "axes": {"Roll": 0}}])", 9.0},
     -0.5, 0.5, 0, 100},
    // Full throttle from 41.5 m short of the face's foot (z = 71.5).
    {{"IntoTheFortyFiveDegreeFaceAtSixteenMetresPerSecond", "60,1,30,0", kFullThrottle, 7.0}, 0.95, 1.0, 15.5, 17.0},
};

TEST_P(StillCrashes, AndStaysCrashed) {
  json samples = run(data_, GetParam().how);
  ASSERT_FALSE(samples.empty());
  const json* before = nullptr;
  for (const json& s : samples) {
    if (s["vehicle"]["crashing"].get<bool>()) break;
    before = &s;
  }
  ASSERT_NE(before, nullptr);
  ASSERT_NE(before, &samples.back()) << "never crashed";
  const json& v = (*before)["vehicle"];
  EXPECT_GE(v["upDot"].get<double>(), GetParam().upDotLow);
  EXPECT_LE(v["upDot"].get<double>(), GetParam().upDotHigh);
  EXPECT_GE(v["velMag"].get<double>(), GetParam().speedLow);
  EXPECT_LE(v["velMag"].get<double>(), GetParam().speedHigh);
  EXPECT_TRUE(samples.back()["vehicle"]["crashing"].get<bool>()) << "only a recovery command ends a crash";
}

INSTANTIATE_TEST_SUITE_P(Cases, StillCrashes, testing::ValuesIn(kCrashes),
                         [](const testing::TestParamInfo<Crash>& test) { return test.param.how.name; });

}  // namespace
}  // namespace airtime
