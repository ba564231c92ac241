// The wheel set-up's rules one case a row: fitted half-widths, capsule friction from tyre width, caster.
#include <gtest/gtest.h>

#include "platform/math_expect.h"
#include "wheels/wheel_setup_rules.h"

namespace airtime {
namespace {

using test::isNear;

// The cap sits 0.01 below the radius: 0.5 against 0.4 gives 0.39, while 0.2 already fits and
// passes unchanged. Nothing stops the result at zero, so a radius of 0 gives -0.01.
TEST(WheelSetupRules, HalfWidthsStayInsideTheirRadius) {
  EXPECT_FLOAT_EQ(fitHalfWidth(0.5f, 0.4f), 0.39f) << "a tyre wider than the wheel";
  EXPECT_FLOAT_EQ(fitHalfWidth(0.2f, 0.4f), 0.2f);
  EXPECT_FLOAT_EQ(fitHalfWidth(0.2f, 0.0f), -0.01f) << "a rim without a popped radius";
}

// The rows lie on one line, 1 + 0.1 × (width − 0.15): a width of 0.2 gives 1.005.
TEST(WheelSetupRules, CapsuleFrictionFollowsTheTyreWidth) {
  struct {
    float width, expected;
  } cases[] = {{0.15f, 1.0f}, {0.2f, 1.005f}, {0.05f, 0.99f}, {0.0f, 0.985f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width);
    EXPECT_TRUE(isNear(wideFriction(c.width), c.expected, 1e-6f));
  }
}

// The expected values equal the product of both arguments over 100, so the sign of the second
// carries through.
TEST(WheelSetupRules, CasterTurnsSteerIntoCamber) {
  EXPECT_FLOAT_EQ(casterCamber(10, 30), 3);
  EXPECT_FLOAT_EQ(casterCamber(10, -30), -3);
  EXPECT_FLOAT_EQ(casterCamber(0, 30), 0);
}

}  // namespace
}  // namespace airtime
