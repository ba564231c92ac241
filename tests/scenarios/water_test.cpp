// The Proving Ground's pool and moving platform through `airtime run`: a car as dense as the water floats and
// drifts with the current, one twice as dense sinks and stays on the bottom, the RWD Car as it is fills with
// water and drowns; the platform goes to and fro.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class PoolAndPlatform : public testing::Test {
 protected:
  // The RWD Car set to that density, which it keeps outside the water too.
  static std::string carOfDensity(int density) {
    return "--set density=" + std::to_string(density) + " --set canSink=false";
  }

  json run(const std::string& args, double seconds) { return runProvingGround(data_, json::array(), seconds, args); }

  static double at(const json& s, int axis) { return s["vehicle"]["position"][axis]; }

  TempDir data_;
};

// Dropped in near the pool's upstream end (z = -45), facing downstream; settled in the water by 2 s.
constexpr const char* kIntoThePool = "--spawn -60,4,-45,180";
constexpr double kSettled = 2.0;

TEST_F(PoolAndPlatform, ACarAsDenseAsWaterFloatsAndTheCurrentCarriesIt) {
  json samples = run(carOfDensity(1) + " " + kIntoThePool, 9.0);
  // It bobs (the extra fall of a vehicle off the ground pulls it under, the lift pushes it out of the water
  // again) but never rests on the bottom, where it would stand at y = -0.07.
  double heightSum = 0;
  int count = 0;
  for (const json& s : samples) {
    if (s["t"] < kSettled) continue;
    EXPECT_GT(at(s, 1), 0.2) << "afloat at " << s["t"];
    EXPECT_NEAR(at(s, 0), -60.0, 0.5) << "held in line by the current at " << s["t"];
    heightSum += at(s, 1);
    ++count;
  }
  EXPECT_GT(heightSum / count, 1.0) << "riding high on average";
  EXPECT_LT(at(samples.back(), 2), -65.0) << "carried 20 m and more downstream";
}

TEST_F(PoolAndPlatform, ACarTwiceAsDenseSinksAndStaysOnTheBottom) {
  json samples = run(carOfDensity(2) + " " + kIntoThePool, 6.0);
  for (const json& s : samples) {
    if (s["t"] < kSettled) continue;
    EXPECT_LT(at(s, 1), 0.2) << "at " << s["t"];
    EXPECT_EQ(s["vehicle"]["density"], 2.0);
  }
}

TEST_F(PoolAndPlatform, TheRwdCarSinksInThePoolAndItsEngineDrowns) {
  // Its density grows by 0.1 a second while it is in the water (it bobs out now and then, and dries a
  // little): past 1.5 it drowns and goes to the bottom.
  json samples = run(kIntoThePool, 14.0);
  bool drowned = false;
  for (const json& s : samples) {
    double density = s["vehicle"]["density"].get<double>();
    if (density > 1.5) {
      drowned = true;
      EXPECT_FALSE(s["vehicle"]["ignition"].get<bool>()) << "at " << s["t"];
    }
    // Drowned, it lies still under the surface (2.5 m up), on the bottom or against the end wall where the
    // current took it; a floating car rides at about 2.4 m and bobs.
    if (s["t"] > 12.0) {
      const json& v = s["vehicle"]["velocity"];
      double speed = std::hypot(v[0].get<double>(), v[1].get<double>(), v[2].get<double>());
      EXPECT_LT(at(s, 1), 2.0) << "under the surface at " << s["t"];
      EXPECT_LT(speed, 0.2) << "at rest at " << s["t"];
    }
  }
  EXPECT_TRUE(drowned);
  EXPECT_TRUE(samples.back()["vehicle"]["inWater"].get<bool>());
}

TEST_F(PoolAndPlatform, ThePlatformSlidesTwentyMetresAlongXAndBackEveryTenSeconds) {
  json samples = run("--track \"Moving Platform\"", 10.0);
  auto x = [&](double t) { return samples[static_cast<std::size_t>(t * 10 + 0.5)]["tracked"]["Moving Platform"]["position"][0].get<double>(); };
  EXPECT_NEAR(x(0.0), 60.0, 1e-3);
  EXPECT_NEAR(x(2.5), 70.0, 0.1);
  EXPECT_NEAR(x(5.0), 80.0, 0.05);
  EXPECT_NEAR(x(10.0), 60.0, 0.05);
  // A car standing still leaves no skid marks.
  EXPECT_EQ(samples.back()["skidMarks"], 0);
}

}  // namespace
}  // namespace airtime
