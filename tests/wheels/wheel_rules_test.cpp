// The wheel's rules one case a row: spin rate from rpm, skid targets, camber laws, compression, the landing
// thump and the friction capsules' friction.
#include <gtest/gtest.h>

#include <optional>

#include "platform/math_expect.h"
#include "wheels/wheel_rules.h"

namespace airtime {
namespace {

using test::isNear;

TEST(WheelRules, SpinRateFollowsRpmAndTheStepLength) {
  struct {
    float rpm, fixedDelta, expected;
  } cases[] = {
      {20.75f, 1.0f, -1.0f},    // rolling forward turns the axle the negative way
      {-41.5f, 1.0f, 2.0f},
      {20.75f, 0.5f, -1.5f},    // half steps: 0.5 × (5 − 2)
      {20.75f, 1.25f, -0.0f},   // 1.25 × (5 − 5)
      {0.0f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rpm " << c.rpm << " fixedDelta " << c.fixedDelta);
    EXPECT_TRUE(isNear(rpmSpinTarget(c.rpm, c.fixedDelta), c.expected, 1e-6f));
  }
}

TEST(WheelRules, SkidTargetWeighsSidewaysSlipAndLongitudinalSkid) {
  struct {
    float sideways, forwardSkid, expected;
  } cases[] = {
      {0.5f, 4.0f, 0.2125f},    // 0.5 rounds to 0: the skid keeps its full weight
      {0.51f, 4.0f, 0.11275f},  // 0.51 rounds to 1: both halved
      {-0.51f, 4.0f, 0.11275f},
      {0.8f, 0.0f, 0.0f},       // sideways slip up to 1 alone is grip
      {1.0f, 0.0f, 0.0f},
      {-3.0f, 0.0f, 0.15f},
      {25.0f, 0.0f, 0.5f},      // sideways slip counts up to 10
      {0.0f, 10.0f, 0.5f},
      {2.0f, 2.0f, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sideways " << c.sideways << " forward " << c.forwardSkid);
    EXPECT_TRUE(isNear(skidTarget(c.sideways, c.forwardSkid), c.expected, 1e-6f));
  }
}

TEST(WheelRules, CamberLawsAtTheTopAndTheBottomOfTheTravel) {
  struct {
    int law;
    float camberFactor, y;
    std::optional<float> expected;
  } cases[] = {
      {2, 0.0f, 0.0f, 9.0f},  {2, 0.0f, -0.2f, 3.0f},
      {1, 0.0f, 0.0f, -12.0f}, {1, 0.0f, -0.2f, -4.0f},
      {1, 10.0f, 0.0f, -20.0f},  // 0.2 × 50 − 30
      {0, 0.0f, -0.1f, std::nullopt}, {3, 0.0f, -0.1f, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "law " << c.law << " factor " << c.camberFactor << " y " << c.y);
    std::optional<float> camber = camberFromLaw(c.law, c.camberFactor, 0.2f, c.y);
    ASSERT_EQ(camber.has_value(), c.expected.has_value());
    if (camber) {
      EXPECT_TRUE(isNear(*camber, *c.expected, 1e-5f));
    }
  }
}

TEST(WheelRules, CompressionIsTheShareOfTravelBelowTheTop) {
  struct {
    float d, travel, expected;
  } cases[] = {
      {0.3f, 0.2f, 0.0f},   // the wheel's radius away: at the top
      {0.4f, 0.2f, 0.5f},
      {0.5f, 0.2f, 1.0f},
      {0.9f, 0.2f, 1.0f},
      {0.2f, 0.2f, 0.0f},   // pressed further in than the top
      {0.4f, 0.0f, 0.0f},   // no travel: no division by zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " travel " << c.travel);
    EXPECT_TRUE(isNear(compressionFromDistance(c.d, 0.3f, c.travel), c.expected, 1e-6f));
  }
}

TEST(WheelRules, LandingThumpGrowsWithSpeed) {
  struct {
    float velMag, timeScale, volumeFactor, volume, pitch;
  } cases[] = {
      {10.0f, 1.0f, 1.0f, 0.7f, 0.88f},
      {30.0f, 1.0f, 0.5f, 0.35f, 0.88f},  // loudness caps at 10 m/s; the vehicle's volume scales only volume
      {5.0f, 1.0f, 1.0f, 0.35f, 0.74f},
      {10.0f, 0.5f, 1.0f, 0.7f, 0.74f},   // slow motion lowers the pitch
      {0.0f, 1.0f, 1.0f, 0.0f, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "velMag " << c.velMag << " timeScale " << c.timeScale);
    Thump t = landingThump(c.velMag, c.timeScale, c.volumeFactor);
    EXPECT_TRUE(isNear(t.volume, c.volume, 1e-6f));
    EXPECT_TRUE(isNear(t.pitch, c.pitch, 1e-6f));
  }
}

TEST(WheelRules, CapsulesGripOnlyUnderBraking) {
  struct {
    float grip, wideFric, brake, friction;
    bool averaged;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 0.5f, true},
      {0.4f, 1.0f, 0.1f, 0.2f, true},     // a popped tyre
      {0.4f, 1.005f, 1.0f, 0.201f, true},
      {1.0f, 1.0f, 0.0f, 0.0f, false},
      {1.0f, 1.0f, -0.5f, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grip " << c.grip << " brake " << c.brake);
    CapsuleFriction f = capsuleFriction(c.grip, c.wideFric, c.brake);
    EXPECT_TRUE(isNear(f.friction, c.friction, 1e-6f));
    EXPECT_EQ(f.averaged, c.averaged);
  }
}

}  // namespace
}  // namespace airtime
