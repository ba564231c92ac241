// Sinking in the frame update: water raises the density, and the engine runs as wished until the vehicle has
// sunk past 1.5.
#include <gtest/gtest.h>

#include "vehicle/vehicle_fixture.h"

namespace airtime {
namespace {

class VehicleSinking : public VehicleTest {};

TEST_F(VehicleSinking, EngineFollowsTheWishUntilTheVehicleHasSunkPastOneAndAHalf) {
  struct {
    const char* what;
    bool inWater;
    float density;
    bool wish;
    bool ignition;  // after a few frames
  } cases[] = {
      {"dry, wishing", false, 1.0f, true, true},
      {"dry, a crash took the wish", false, 1.0f, false, false},
      {"sinking, still above 1.5", true, 1.4f, true, true},
      {"sunk past 1.5: drowned", true, 1.55f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    // On the ground: a vehicle in water off the ground crashes.
    TestVehicle v = settledCar();
    v.controller->sinkSpeed = 1.0f;
    v.controller->inWater = c.inWater;
    v.controller->density = c.density;
    v.controller->wantsToBeOn = c.wish;
    float before = c.density;
    runSeconds(0.1);
    EXPECT_EQ(v.controller->ignition, c.ignition);
    if (c.inWater) EXPECT_GT(v.controller->density, before);
    else EXPECT_LE(v.controller->density, before);
  }
}

TEST_F(VehicleSinking, DensityRisesToTwoAtMostAndFallsBackToItsStartingValue) {
  TestVehicle v = settledCar();
  v.controller->sinkSpeed = 1000.0f;
  v.controller->inWater = true;
  runSeconds(1.0);
  EXPECT_FLOAT_EQ(v.controller->density, 2.0f);
  EXPECT_FALSE(v.controller->ignition);
  v.controller->inWater = false;
  runSeconds(1.0);
  EXPECT_FLOAT_EQ(v.controller->density, v.controller->initialDensity);
  EXPECT_TRUE(v.controller->ignition);
}

}  // namespace
}  // namespace airtime
