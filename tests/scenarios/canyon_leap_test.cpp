// Canyon Leap's signature jump through `airtime run`: along the level's route the show volume hands the view to
// the jump camera while the car flies the canyon and back after, and the distance boards stay hidden until
// the car lands beyond it; a car that drops into the canyon comes back at the checkpoint before the jump with
// the boards still hidden, its crash over, and drives off again.
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

// Where scripts/make_level_canyon_leap.py puts them, along the run-up at x = -155 heading +z.
constexpr double kRampFoot = 266.4;
constexpr double kRimSouth = 285.0;
constexpr double kRimNorth = 303.0;
constexpr double kShowVolumeEnd = 342.6;
constexpr double kCheckpoint = 131.0;

const char* const kTracked =
    "--track \"Jump Camera\" --track \"Landing Marker 20 m\" --track \"Landing Marker 50 m\"";

double z(const json& s) { return s["vehicle"]["position"][2].get<double>(); }
double y(const json& s) { return s["vehicle"]["position"][1].get<double>(); }
bool active(const json& s, const char* name) { return s["tracked"][name]["active"].get<bool>(); }
bool boardsShown(const json& s) {
  EXPECT_EQ(active(s, "Landing Marker 20 m"), active(s, "Landing Marker 50 m")) << "t = " << s["t"];
  return active(s, "Landing Marker 20 m");
}

TEST(CanyonLeap, AlongTheRouteTheLeapIsFilmedAndTheLandingRevealsTheDistanceBoards) {
  TempDir data;
  json samples = runScene("Canyon Leap", data, routeKeys("canyon_leap"), 60.0, kTracked);
  ASSERT_FALSE(samples.empty());

  bool flewOverTheCanyon = false;
  std::optional<double> landedAt, shownAt;
  for (const json& s : samples) {
    if (s["vehicle"].is_null()) continue;
    SCOPED_TRACE(testing::Message() << "t = " << s["t"] << ", z = " << z(s) << ", y = " << y(s));
    bool grounded = s["vehicle"]["oneGrounded"].get<bool>();
    double t = s["t"].get<double>();
    if (z(s) < kRampFoot - 5.0 && !landedAt) {
      EXPECT_FALSE(active(s, "Jump Camera"));
    }
    if (z(s) < kRimNorth && !landedAt) {
      EXPECT_FALSE(boardsShown(s)) << "shown before the car reached the far rim";
    }
    // Clear of the lip (its rear wheels leave it a few metres on) and short of the far rim: over the canyon.
    if (z(s) > kRimSouth + 4.0 && z(s) < kRimNorth && !landedAt) {
      flewOverTheCanyon = true;
      EXPECT_FALSE(grounded);
      EXPECT_GT(y(s), 0.0);
      EXPECT_TRUE(active(s, "Jump Camera")) << "the show camera films the leap";
    }
    // The whole course before the jump lies south of the canyon.
    if (z(s) > kRimNorth && grounded && !landedAt) landedAt = t;
    if (boardsShown(s) && !shownAt) shownAt = t;
    if (landedAt && z(s) > kShowVolumeEnd + 10.0) {
      EXPECT_FALSE(active(s, "Jump Camera")) << "the chase camera has the view back";
    }
    if (shownAt) {
      EXPECT_TRUE(boardsShown(s)) << "they stay shown";
    }
  }
  EXPECT_TRUE(flewOverTheCanyon);
  ASSERT_TRUE(landedAt.has_value()) << "the car never landed beyond the canyon";
  ASSERT_TRUE(shownAt.has_value()) << "the boards never showed";
  // As the car touches down: its body meets the landing volume just as its wheels reach the ramp.
  EXPECT_NEAR(*shownAt, *landedAt, 0.25);
}

TEST(CanyonLeap, ACarThatDropsIntoTheCanyonComesBackAtTheCheckpointWithTheBoardsStillHidden) {
  TempDir data;
  // Too slow to clear the gap: through the checkpoint, up the ramp, its nose into the far rim and down into the
  // canyon; then full throttle from the checkpoint again.
  json samples = runScene("Canyon Leap", data, json::array({{{"t", 0}, {"accel", 0.6}}, {{"t", 17.0}, {"accel", 1}}}),
                          21.0, std::string("--spawn -155,1,126,0 ") + kTracked);
  ASSERT_FALSE(samples.empty());
  bool fell = false;
  std::optional<double> cameBackAt;
  double speedAfter = 0.0;
  for (const json& s : samples) {
    if (s["vehicle"].is_null()) continue;
    SCOPED_TRACE(testing::Message() << "t = " << s["t"] << ", z = " << z(s) << ", y = " << y(s));
    EXPECT_FALSE(boardsShown(s));
    if (y(s) < -3.0) fell = true;
    if (fell && !cameBackAt && y(s) > -1.0) {
      cameBackAt = s["t"].get<double>();
      EXPECT_NEAR(z(s), kCheckpoint, 3.0);
      EXPECT_NEAR(s["vehicle"]["position"][0].get<double>(), -155.0, 1.0);
      EXPECT_FALSE(s["vehicle"]["crashing"].get<bool>()) << "it comes back with its crash over";
    }
    if (cameBackAt) speedAfter = s["vehicle"]["forwardSpeed"].get<double>();
  }
  EXPECT_TRUE(fell) << "the car never dropped into the canyon";
  ASSERT_TRUE(cameBackAt.has_value()) << "the car never came back";
  EXPECT_LT(*cameBackAt, 17.0);
  EXPECT_GT(speedAfter, 12.0) << "the car drives off from the checkpoint again";
  EXPECT_FALSE(active(samples.back(), "Jump Camera")) << "the view went back to the chase camera";
}

}  // namespace
}  // namespace airtime
