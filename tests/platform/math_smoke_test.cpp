/*
 * Checks that a quarter turn about up carries forward onto right, within float rounding.
 */
#include <gtest/gtest.h>

#include "platform/math.h"

namespace airtime {
namespace {

TEST(Rotation, PositiveYawTurnsForwardIntoRight) {
  Vector3 v = angleAxis(90.0f, Vector3::up()) * Vector3::forward();
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace airtime
