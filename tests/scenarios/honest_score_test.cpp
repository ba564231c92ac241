// Scores a player cannot farm, through `airtime run`: a jump counts only from where a car that stood on the
// ground left it, so the drop from the spawn point, a restart, the upright reset, the respawn and the fall out of
// the world pay nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class HonestScores : public testing::Test {
 protected:
  json run(const json& keys, double seconds, const std::string& extra = "") {
    return runProvingGround(data_, keys, seconds, extra);
  }
  static double num(const json& s, const char* field) { return s["vehicle"][field].get<double>(); }
  static bool flag(const json& s, const char* field) { return s["vehicle"][field].get<bool>(); }

  // What the driving display's score reads, and the car's own score, are both 0.
  static void expectNoScore(const json& s) {
    EXPECT_EQ(num(s, "score"), 0.0) << "at " << s["t"];
    EXPECT_EQ(s["hud"]["score"], "Score: 0") << "at " << s["t"];
  }

  TempDir data_;
};

TEST_F(HonestScores, TheDropFromTheSpawnPointScoresNothing) {
  // The Proving Ground's own spawn point 7 m up, and one in the air far from the world's origin.
  for (const char* extra : {"", "--spawn 170,5,80,0"}) {
    SCOPED_TRACE(extra);
    json samples = run(json::array(), 3.0, extra);
    ASSERT_FALSE(samples.empty());
    bool landed = false;
    for (const json& s : samples) {
      expectNoScore(s);
      EXPECT_EQ(num(s, "tempScore"), 0.0) << "at " << s["t"];
      EXPECT_EQ(num(s, "airDistance"), 0.0) << "the fall is not measured, at " << s["t"];
      EXPECT_EQ(s["hud"]["stunt"], "") << "nor shown as a jump, at " << s["t"];
      landed = landed || flag(s, "allGrounded");
    }
    EXPECT_TRUE(landed);
  }
}

TEST_F(HonestScores, ThreeRestartsInARowScoreNothing) {
  json keys = json::array();
  for (double t : {2.5, 5.0, 7.5}) {
    keys.push_back({{"t", t}, {"buttons", {"Restart"}}});
    keys.push_back({{"t", t + 0.1}, {"buttons", json::array()}});
  }
  json samples = run(keys, 10.0);
  ASSERT_FALSE(samples.empty());
  int restarts = 0;
  double previousSpawnTime = 0;
  for (const json& s : samples) {
    if (s["vehicle"].is_null()) continue;
    expectNoScore(s);
    // A reloaded scene brings a new car, whose time since spawning starts again.
    if (num(s, "spawnTime") < previousSpawnTime) ++restarts;
    previousSpawnTime = num(s, "spawnTime");
  }
  EXPECT_EQ(restarts, 3);
}

TEST_F(HonestScores, TheRecoveryButtonsPayNothing) {
  // Turned half over off the 30° ramp, the car crashes on its roof on the flat beyond.
  json roofCrash = json::array({{{"t", 0}, {"accel", 1}}, {{"t", 3.2}, {"lean", {0.4, 0}}}});
  json driving = json::array({{{"t", 0}, {"accel", 1}}});
  struct {
    const char* what;
    json keys;
    const char* spawn;
    const char* button;
    bool crashedFirst;
  } cases[] = {
      {"upright reset after a crash", roofCrash, "--spawn -100,1,10,0", "Reset", true},
      {"respawn after a crash", roofCrash, "--spawn -100,1,10,0", "Respawn", true},
      // Driving down the strip, then back to the spawn point 7 m up.
      {"respawn while driving", driving, "", "Respawn", false},
  };
  constexpr double kPress = 8.5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json keys = c.keys;
    keys.push_back({{"t", kPress}, {"accel", 0}, {"lean", {0, 0}}, {"buttons", {c.button}}});
    keys.push_back({{"t", kPress + 0.1}, {"buttons", json::array()}});
    json samples = run(keys, 11.5, c.spawn);
    double scoreAtPress = -1;
    bool crashed = false, putInTheAir = false;
    for (const json& s : samples) {
      double t = s["t"].get<double>();
      if (t < kPress) {
        crashed = crashed || flag(s, "crashing");
        scoreAtPress = num(s, "score");
        continue;
      }
      EXPECT_EQ(num(s, "score"), scoreAtPress) << "at " << t;
      EXPECT_EQ(num(s, "tempScore"), 0.0) << "at " << t;
      putInTheAir = putInTheAir || (!flag(s, "oneGrounded") && !flag(s, "crashing"));
    }
    EXPECT_EQ(crashed, c.crashedFirst);
    EXPECT_TRUE(putInTheAir) << "the button put the car back above the ground";
    EXPECT_TRUE(flag(samples.back(), "allGrounded"));
    EXPECT_FALSE(flag(samples.back(), "crashing"));
  }
}

TEST_F(HonestScores, ADriveOffTheWorldsEdgeLeavesTheScoreAsItWas) {
  // Full throttle east from 50 m short of the edge at x = 300, coasting once over it; the fall reset puts the car
  // back at the spawn point, from which it drops onto its wheels.
  json samples = run(json::array({{{"t", 0}, {"accel", 1}}, {{"t", 6.5}, {"accel", 0}}}), 14.0,
                     "--spawn 250,1,0,90");
  double scoreOnTheEdge = -1, pointsInTheFall = 0;
  bool fell = false, putBack = false;
  for (const json& s : samples) {
    double y = s["vehicle"]["position"][1].get<double>();
    if (!fell && flag(s, "oneGrounded")) scoreOnTheEdge = num(s, "score");
    if (y < -250.0) fell = true;
    if (!fell) pointsInTheFall = std::max(pointsInTheFall, num(s, "tempScore"));
    if (fell && y > -1.0) putBack = true;
  }
  ASSERT_TRUE(fell);
  ASSERT_TRUE(putBack);
  EXPECT_GT(pointsInTheFall, 100.0) << "the fall built up points in the air";
  const json& last = samples.back();
  EXPECT_TRUE(flag(last, "allGrounded"));
  EXPECT_EQ(num(last, "score"), scoreOnTheEdge);
}

// The length a stunt line "跳跃： N yds" reads, or -1 for any other line.
double jumpLength(const std::string& line) {
  const std::string label = "跳跃： ";
  if (line.rfind(label, 0) != 0) return -1;
  return std::stod(line.substr(label.size()));
}

TEST_F(HonestScores, AJumpAfterASpawnInTheAirIsMeasuredFromWhereItLeftTheGround) {
  // Dropped in 5 m up, 160 m from the world's origin, it drives over the jump line.
  json samples = run(json::array({{{"t", 0}, {"accel", 1}}}), 10.0, "--spawn -160,5,0,0");
  double longestRead = -1, farthest = 0;
  for (const json& s : samples) {
    if (!s["hud"].is_null()) longestRead = std::max(longestRead, jumpLength(s["hud"]["stunt"].get<std::string>()));
    farthest = std::max(farthest, num(s, "airDistance"));
  }
  EXPECT_LT(longestRead, 30.0);
  EXPECT_GT(longestRead, 10.0) << "the jump line's jump is read";
  EXPECT_LT(farthest, 30.0 * 0.9144);
}

}  // namespace
}  // namespace airtime
