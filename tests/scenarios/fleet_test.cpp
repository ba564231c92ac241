// The thirteen vehicles of the debug menu on the Proving Ground through `airtime run --vehicle NAME`, each judged
// as a player would see it: it comes down from the spawn point and stands, full throttle takes it to a speed
// that suits it on its wheels and its springs, the brake stops it, half steer turns it, and it lands the 15°
// ramp; the bike and the monowheel also stay up turning gently.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

struct Vehicle {
  const char* name;  // the template's name, as the debug menu labels it
  // Forward speed after 10 s of full throttle from landing on the flat, m/s.
  double topLow, topHigh;
  // Full throttle for brakeAt seconds, then the pedal back: the speed it brakes from and how far it stops in.
  double brakeAt, brakeFrom, stopWithin;
  // Full throttle for turnAt seconds, then half steer with the throttle eased: the speed it turns from and the
  // least it turns in 8 s, degrees.
  double turnAt, turnFrom, turnedAtLeast;
  // Full throttle from z = rampFrom in the 15° ramp's lane: the speed at the ramp's foot; the run's length.
  double rampFrom, rampLow, rampHigh, rampSeconds;
  bool balances = false;  // one or two wheels: the controller keeps it upright
};

void PrintTo(const Vehicle& v, std::ostream* out) { *out << v.name; }

// Spawned 1 m up, a vehicle is on its wheels by 1.5 s.
constexpr double kFleetLanded = 1.5;
// The ramp's foot, its top (5.2 m up at z = 59.7).
constexpr double kFleetRampFoot = 40.3;
constexpr double kRampTopHeight = 5.2;

const Vehicle kFleet[] = {
    {.name = "RWD Car", .topLow = 30, .topHigh = 40, .brakeAt = 6.5, .brakeFrom = 19.5, .stopWithin = 40,
     .turnAt = 4.6, .turnFrom = 14, .turnedAtLeast = 180, .rampFrom = 2.3, .rampLow = 14, .rampHigh = 17,
     .rampSeconds = 9},
    {.name = "FWD Car", .topLow = 27, .topHigh = 36, .brakeAt = 6.7, .brakeFrom = 18.5, .stopWithin = 35,
     .turnAt = 4.9, .turnFrom = 14, .turnedAtLeast = 180, .rampFrom = 2.7, .rampLow = 13.5, .rampHigh = 16.5,
     .rampSeconds = 9.5},
    {.name = "Bike", .topLow = 32, .topHigh = 42, .brakeAt = 4.9, .brakeFrom = 18.5, .stopWithin = 40,
     .turnAt = 3.5, .turnFrom = 14, .turnedAtLeast = 270, .rampFrom = 13.4, .rampLow = 14, .rampHigh = 16.5,
     .rampSeconds = 8, .balances = true},
    {.name = "MonoWheel", .topLow = 20, .topHigh = 24.5, .brakeAt = 7.9, .brakeFrom = 18.5, .stopWithin = 36,
     .turnAt = 5.8, .turnFrom = 14, .turnedAtLeast = 150, .rampFrom = -4.1, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 10.5, .balances = true},
    {.name = "4WD Truck", .topLow = 27, .topHigh = 36, .brakeAt = 6.9, .brakeFrom = 18.5, .stopWithin = 38,
     .turnAt = 5.1, .turnFrom = 14, .turnedAtLeast = 150, .rampFrom = 1.7, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 9.5},
    {.name = "Limousine", .topLow = 25, .topHigh = 34, .brakeAt = 7.7, .brakeFrom = 18.5, .stopWithin = 38,
     .turnAt = 5.7, .turnFrom = 14, .turnedAtLeast = 100, .rampFrom = -2.7, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 10.5},
    {.name = "Small Car", .topLow = 23, .topHigh = 31, .brakeAt = 7.4, .brakeFrom = 18.5, .stopWithin = 35,
     .turnAt = 5.3, .turnFrom = 14, .turnedAtLeast = 220, .rampFrom = -1.9, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 10},
    {.name = "Monster Truck", .topLow = 27, .topHigh = 36, .brakeAt = 7.2, .brakeFrom = 18.5, .stopWithin = 44,
     .turnAt = 5.4, .turnFrom = 14, .turnedAtLeast = 150, .rampFrom = -0.6, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 10},
    {.name = "3 Wheeler #1", .topLow = 17, .topHigh = 22.5, .brakeAt = 8, .brakeFrom = 15, .stopWithin = 20,
     .turnAt = 6.9, .turnFrom = 14, .turnedAtLeast = 220, .rampFrom = -23.4, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 11.5},
    {.name = "3 Wheeler #2", .topLow = 26, .topHigh = 35, .brakeAt = 6.9, .brakeFrom = 18.5, .stopWithin = 37,
     .turnAt = 5.0, .turnFrom = 14, .turnedAtLeast = 220, .rampFrom = 1.9, .rampLow = 13.5, .rampHigh = 16,
     .rampSeconds = 9.5},
    {.name = "Dragster", .topLow = 62, .topHigh = 80, .brakeAt = 6, .brakeFrom = 34, .stopWithin = 125,
     .turnAt = 2.4, .turnFrom = 14, .turnedAtLeast = 35, .rampFrom = 22.6, .rampLow = 14, .rampHigh = 17,
     .rampSeconds = 6.5},
    // The tank and the bus take the ramp slower.
    {.name = "Tank", .topLow = 13.5, .topHigh = 18, .brakeAt = 8, .brakeFrom = 10.5, .stopWithin = 18,
     .turnAt = 6.4, .turnFrom = 8.5, .turnedAtLeast = 100, .rampFrom = -10, .rampLow = 9, .rampHigh = 11.5,
     .rampSeconds = 13},
    {.name = "Double Bus", .topLow = 15.5, .topHigh = 21, .brakeAt = 9, .brakeFrom = 13, .stopWithin = 26,
     .turnAt = 7, .turnFrom = 10, .turnedAtLeast = 65, .rampFrom = -20, .rampLow = 12, .rampHigh = 14.5,
     .rampSeconds = 14},
};

std::vector<Vehicle> balancers() {
  std::vector<Vehicle> found;
  for (const Vehicle& v : kFleet)
    if (v.balances) found.push_back(v);
  return found;
}

std::string testName(const testing::TestParamInfo<Vehicle>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

double at(const json& s, const char* field, int axis) { return s["vehicle"][field][axis]; }
double number(const json& s, const char* field) { return s["vehicle"][field].get<double>(); }
bool flag(const json& s, const char* field) { return s["vehicle"][field].get<bool>(); }

// Degrees turned about up between samples, summed over those from `from` on (positive: to the right).
double yawTurned(const json& samples, double from) {
  double turned = 0, previous = 0;
  bool started = false;
  for (const json& s : samples) {
    double yaw = at(s, "rotation", 1);
    if (started) {
      double step = yaw - previous;
      turned += step - 360.0 * std::round(step / 360.0);
    }
    previous = yaw;
    started = started || s["t"].get<double>() >= from;
  }
  return turned;
}

class Fleet : public testing::TestWithParam<Vehicle> {
 protected:
  // The vehicle on the Proving Ground with these input keys, from a spawn point (the scene's own when empty).
  json drive(const json& keys, double seconds, const std::string& spawn = "") {
    std::string args = std::string("--vehicle \"") + GetParam().name + "\"";
    if (!spawn.empty()) args += " --spawn " + spawn;
    return runProvingGround(data_, keys, seconds, args);
  }

  // The first time each fault shows from `from` on, so that a failure says where it starts.
  struct Faults {
    std::string tipped, crashed;
  };
  static Faults watch(const json& samples, double from, double upright) {
    Faults f;
    for (const json& s : samples) {
      double t = s["t"].get<double>();
      if (t < from) continue;
      std::string when = "at " + std::to_string(t) + " s";
      if (f.tipped.empty() && number(s, "upDot") < upright) f.tipped = when;
      if (f.crashed.empty() && flag(s, "crashing")) f.crashed = when;
    }
    return f;
  }

  TempDir data_;
};

// Along the flat strip from its south end: 550 m ahead and nothing on it.
constexpr const char* kStrip = "0,1,-250,0";

TEST_P(Fleet, ComesDownFromTheSpawnPointOnItsWheelsAndATouchOfTheHandBrakeStopsIt) {
  // The scene's own spawn point, 7 m up; a touch of the hand brake at 4 s stops the roll a landing may leave.
  json samples = drive(json::array({{{"t", 4.0}, {"brake", 1}}, {{"t", 4.3}, {"brake", 0}}}), 8.0);
  ASSERT_FALSE(samples.empty());
  Faults f = watch(samples, 3.0, 0.98);
  EXPECT_EQ(f.tipped, "") << "not upright";
  EXPECT_EQ(f.crashed, "") << "crashed";
  const json* parked = nullptr;
  for (const json& s : samples) {
    double t = s["t"].get<double>();
    if (t < 3.0) continue;
    EXPECT_TRUE(flag(s, "allGrounded")) << "every wheel on the ground at " << t;
    // Landing may leave it rolling a few centimetres a second; parked, it stands.
    EXPECT_LT(number(s, "velMag"), t < 5.0 ? 0.2 : 0.02) << "at " << t;
    if (t >= 5.0 && !parked) parked = &s;
  }
  ASSERT_NE(parked, nullptr);
  const json& last = samples.back();
  EXPECT_NEAR(at(last, "position", 0), at(*parked, "position", 0), 0.02);
  EXPECT_NEAR(at(last, "position", 2), at(*parked, "position", 2), 0.02);
}

TEST_P(Fleet, FullThrottleForTenSecondsReachesItsSpeedUprightAndStraight) {
  const Vehicle& v = GetParam();
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), kFleetLanded + 10.0, kStrip);
  ASSERT_FALSE(samples.empty());
  Faults f = watch(samples, kFleetLanded, 0.95);
  EXPECT_EQ(f.tipped, "") << "not upright";
  EXPECT_EQ(f.crashed, "") << "crashed";
  std::string leftGround, touching, onBumpStop;
  for (const json& s : samples) {
    if (s["t"].get<double>() < kFleetLanded) continue;
    std::string when = "at " + std::to_string(s["t"].get<double>()) + " s";
    if (leftGround.empty() && !flag(s, "allGrounded")) leftGround = when;
    if (touching.empty() && flag(s, "colliding")) touching = when;
    for (const json& wheel : s["vehicle"]["wheelStates"])
      if (onBumpStop.empty() && wheel["compression"].get<double>() <= 0.0)
        onBumpStop = wheel["name"].get<std::string>() + " " + when;
  }
  EXPECT_EQ(leftGround, "") << "a wheel left the flat";
  EXPECT_EQ(touching, "") << "the body or a wheel's capsule touched something";
  EXPECT_EQ(onBumpStop, "") << "a wheel sat on its bump stop";
  const json& last = samples.back();
  EXPECT_GE(number(last, "forwardSpeed"), v.topLow);
  EXPECT_LE(number(last, "forwardSpeed"), v.topHigh);
  EXPECT_LT(std::fabs(at(last, "position", 0)), 2.0) << "it ran straight";
}

TEST_P(Fleet, TheBrakePedalStopsIt) {
  const Vehicle& v = GetParam();
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", v.brakeAt}, {"accel", -1}}}), v.brakeAt + 8.0,
                       kStrip);
  ASSERT_FALSE(samples.empty());
  Faults f = watch(samples, kFleetLanded, 0.95);
  EXPECT_EQ(f.tipped, "") << "not upright";
  EXPECT_EQ(f.crashed, "") << "crashed";
  double startZ = 0, startSpeed = 0;
  for (const json& s : samples) {
    if (s["t"].get<double>() < v.brakeAt) {
      startZ = at(s, "position", 2);
      startSpeed = number(s, "forwardSpeed");
      continue;
    }
    if (number(s, "forwardSpeed") <= 0.05) {
      EXPECT_GE(startSpeed, v.brakeFrom);
      EXPECT_LT(at(s, "position", 2) - startZ, v.stopWithin);
      return;
    }
  }
  FAIL() << "never stopped from " << startSpeed << " m/s";
}

TEST_P(Fleet, HalfSteerTurnsIt) {
  const Vehicle& v = GetParam();
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", v.turnAt}, {"accel", 0.3}, {"steer", 0.5}}}),
                       v.turnAt + 8.0, kStrip);
  ASSERT_FALSE(samples.empty());
  Faults f = watch(samples, kFleetLanded, 0.9);
  EXPECT_EQ(f.tipped, "") << "not upright";
  EXPECT_EQ(f.crashed, "") << "crashed";
  for (const json& s : samples)
    if (s["t"].get<double>() >= v.turnAt) {
      EXPECT_GE(number(s, "forwardSpeed"), v.turnFrom) << "when the steering went over";
      break;
    }
  EXPECT_GT(yawTurned(samples, v.turnAt), v.turnedAtLeast);  // positive yaw: a right turn, as positive steer asks
}

TEST_P(Fleet, LandsTheFifteenDegreeRampWithoutCrashing) {
  const Vehicle& v = GetParam();
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}}), v.rampSeconds,
                       "-60,1," + std::to_string(v.rampFrom) + ",0");
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(watch(samples, 0.0, -1.0).crashed, "") << "crashed";
  double footSpeed = -1, highest = 0;
  for (const json& s : samples) {
    if (footSpeed < 0 && at(s, "position", 2) >= kFleetRampFoot) footSpeed = number(s, "velMag");
    highest = std::max(highest, at(s, "position", 1));
  }
  EXPECT_GE(footSpeed, v.rampLow) << "at the ramp's foot";
  EXPECT_LE(footSpeed, v.rampHigh) << "at the ramp's foot";
  EXPECT_GT(highest, kRampTopHeight - 0.5) << "over the top";
  const json& last = samples.back();
  EXPECT_GT(at(last, "position", 2), 75.0) << "down beyond the ramp";
  EXPECT_LT(at(last, "position", 1), 1.0) << "down beyond the ramp";
  EXPECT_TRUE(flag(last, "allGrounded"));
  EXPECT_GT(number(last, "upDot"), 0.95);
}

INSTANTIATE_TEST_SUITE_P(Menu, Fleet, testing::ValuesIn(kFleet), testName);

class Balancing : public Fleet {};

TEST_P(Balancing, StaysUpTurningGently) {
  // Up to about 15 m/s, then a fifth of the steering with the throttle eased, for 8 s.
  const Vehicle& v = GetParam();
  json samples = drive(json::array({{{"t", 0}, {"accel", 1}}, {{"t", v.turnAt}, {"accel", 0.5}, {"steer", 0.2}}}),
                       v.turnAt + 8.0, kStrip);
  ASSERT_FALSE(samples.empty());
  Faults f = watch(samples, kFleetLanded, 0.95);
  EXPECT_EQ(f.tipped, "") << "not upright";
  EXPECT_EQ(f.crashed, "") << "crashed";
  for (const json& s : samples) {
    if (s["t"].get<double>() < kFleetLanded) continue;
    EXPECT_TRUE(flag(s, "allGrounded")) << "at " << s["t"];
  }
  EXPECT_GT(yawTurned(samples, v.turnAt), 20.0);
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoWheelers, Balancing, testing::ValuesIn(balancers()), testName);

}  // namespace
}  // namespace airtime
