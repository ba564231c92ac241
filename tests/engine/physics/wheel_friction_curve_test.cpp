// The tyre's force against slip: through its points, flat where it should be, scaled by stiffness.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math_expect.h"
#include "platform/wheel_collider.h"

namespace airtime {
namespace {

using test::isNear;

// Fields run extremum slip, extremum force, asymptote slip, asymptote force, stiffness, so this
// curve peaks at 6000 N at slip 0.4 and falls to 3000 N at 0.8.
constexpr WheelFrictionCurve kForward{0.4f, 6000.0f, 0.8f, 3000.0f, 1.0f};
// Stiffness other than 1 makes a missing scale factor show: the peak becomes 5000 × 1.5 = 7500 N
// and the tail 4000 × 1.5 = 6000 N.
constexpr WheelFrictionCurve kStiffSideways{0.2f, 5000.0f, 0.5f, 4000.0f, 1.5f};

TEST(WheelFrictionCurve, PassesThroughItsPointsEitherSignAndIsFlatBeyondTheAsymptote) {
  struct Case {
    const char* name;
    WheelFrictionCurve curve;
    float slip;
    float force;
  };
  const Case cases[] = {
      {"no slip", kForward, 0.0f, 0.0f},
      // Halfway up the parabola: t (2 - t) at t = 0.5.
      {"half the extremum slip", kForward, 0.2f, 6000.0f * 0.75f},
      {"extremum", kForward, 0.4f, 6000.0f},
      {"halfway down the smoothstep", kForward, 0.6f, 4500.0f},
      {"asymptote", kForward, 0.8f, 3000.0f},
      {"far beyond", kForward, 40.0f, 3000.0f},
      {"negative slip", kForward, -0.6f, 4500.0f},
      {"stiffness scales the extremum", kStiffSideways, -0.2f, 7500.0f},
      {"stiffness scales the asymptote", kStiffSideways, 3.0f, 6000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected force is positive even for negative slips: the curve gives a magnitude, and
    // direction is left to its caller.
    EXPECT_TRUE(isNear(c.curve.evaluate(c.slip), c.force, 0.5f));
  }
}

TEST(WheelFrictionCurve, RisesFromZeroInProportionAndLevelsOffAtBothPoints) {
  const float h = 1e-3f;
  for (const WheelFrictionCurve& c : {kForward, kStiffSideways}) {
    SCOPED_TRACE(testing::Message() << "extremum slip " << c.extremumSlip);
    float peak = c.extremumValue * c.stiffness;
    // Derivative at zero of peak × t (2 - t), with t = slip / extremum slip; for kForward 2 × 6000
    // / 0.4 = 30000 N per unit of slip. At h the chord falls short by t / 2, about 0.1 %, well
    // inside the 1 % allowed.
    float startSlope = 2.0f * peak / c.extremumSlip;
    EXPECT_TRUE(isNear(c.evaluate(h) / h, startSlope, 0.01f * startSlope)) << "small slips push in proportion";
    // Either side of the extremum and of the asymptote, the slope falls to nothing.
    for (float point : {c.extremumSlip, c.asymptoteSlip}) {
      SCOPED_TRACE(testing::Message() << "at slip " << point);
      float atPoint = c.evaluate(point);
      // A chord over h is not quite flat: just before kForward's extremum it is 6000 × 0.0025² /
      // 0.001 = 37.5, against a limit of 300.
      EXPECT_LT(std::fabs(c.evaluate(point - h) - atPoint) / h, 0.01f * startSlope);
      EXPECT_LT(std::fabs(c.evaluate(point + h) - atPoint) / h, 0.01f * startSlope);
    }
    // Never above the extremum, never below the asymptote past it.
    for (float slip = 0.0f; slip < 2.0f; slip += 0.01f) {
      float force = c.evaluate(slip);
      EXPECT_LE(force, peak + 1e-2f) << "slip " << slip;
      // The floor holds only from the extremum on, since the rise starts at zero force.
      if (slip >= c.extremumSlip) {
        EXPECT_GE(force, c.asymptoteValue * c.stiffness - 1e-2f) << "slip " << slip;
      }
    }
  }
}

TEST(WheelFrictionCurve, DegenerateCurvesGiveFiniteForces) {
  struct Case {
    const char* name;
    WheelFrictionCurve curve;
    float slip;
    float force;
  };
  // Equal slips leave no width to interpolate over, and a zero extremum slip would make t 0 / 0;
  // both cases expect the asymptote's force.
  const Case cases[] = {
      {"asymptote before the extremum steps down at the extremum", {0.4f, 6000.0f, 0.3f, 2000.0f, 1.0f}, 0.5f, 2000.0f},
      {"asymptote at the extremum", {0.4f, 6000.0f, 0.4f, 2000.0f, 1.0f}, 0.4f, 2000.0f},
      {"zero extremum slip", {0.0f, 6000.0f, 0.0f, 2000.0f, 1.0f}, 0.0f, 2000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float force = c.curve.evaluate(c.slip);
    EXPECT_TRUE(std::isfinite(force));
    EXPECT_TRUE(isNear(force, c.force, 0.5f));
  }
}

}  // namespace
}  // namespace airtime
