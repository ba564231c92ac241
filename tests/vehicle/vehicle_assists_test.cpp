// The grounded assists of the physics step on a car whose state the test sets up: the down-force at speed,
// the turning help of a car whose wheels stay straight (drift torque, low-speed steering, the straight-line
// help on slopes, cornering help), the damping of a spin on the ground and of a reversing car's yaw, the roll
// back onto four wheels, and the ground-aligned frame `norm`.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/mathf.h"
#include "vehicle/vehicle_fixture.h"

namespace airtime {
namespace {

class GroundAssists : public VehicleTest {
 protected:
  // Steered wheels that never turn: whatever turns the car is an assist.
  static void straightWheels(TestVehicle& v) { v.controller->maxSteer = 0; }
  // Tyres that hardly hold sideways, so that the body shows a yaw torque instead of the tyres holding it.
  static void onIce(TestVehicle& v) {
    for (WheelCollider* w : v.wheels) w->sidewaysFriction.stiffness = 0.05f;
  }

  // Ground rising at this angle along +z (level at 0), 40 m by 400 m, and a car standing on it facing uphill.
  // (Its level ground gives the wheels an exactly vertical normal; the fixture's longer track does not quite.)
  TestVehicle carOnGround(float degrees, const std::function<void(TestVehicle&)>& configure) {
    Quaternion uphill = euler(-degrees, 0, 0);
    Node& slope = world().createNode("Slope");
    slope.setRotation(uphill);
    slope.setPosition(uphill * Vector3{0, -0.5f, 0});
    slope.addComponent<BoxCollider>().setSize({40, 1, 400});
    TestVehicle v = vehicle(car(), uphill * Vector3{0, 0.5f, 0}, uphill);
    configure(v);
    runSeconds(1.0);
    return v;
  }

  static float heading(const TestVehicle& v) { return v.node().eulerAngles().y; }
  static float averageCompression(const TestVehicle& v) {
    float sum = 0;
    for (WheelCollider* w : v.wheels) sum += w->compression();
    return sum / static_cast<float>(v.wheels.size());
  }
};

TEST_F(GroundAssists, DownForcePressesTheCarOntoItsSpringsAtSpeed) {
  struct {
    float downForceFactor;
    bool pressed;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "downForceFactor " << c.downForceFactor);
    freshWorld();
    TestVehicle v = settledCar([&](TestVehicle& t) { t.controller->downForceFactor = c.downForceFactor; });
    float atRest = averageCompression(v);
    float restHeight = v.node().position().y;
    // Coasting at 25 m/s the down-force is about 12 m/s², more than the car's own weight again.
    v.body->setVelocity({0, 0, 25});
    runSeconds(0.6);
    ASSERT_GT(v.forwardSpeed(), 20.0f);
    float compressed = averageCompression(v) - atRest;
    float lowered = restHeight - v.node().position().y;
    if (c.pressed) {
      EXPECT_GT(compressed, 0.06f);
      EXPECT_GT(lowered, 0.02f);
    } else {
      EXPECT_LT(std::fabs(compressed), 0.03f) << "speed alone does not press the car down";
      EXPECT_LT(std::fabs(lowered), 0.01f);
    }
  }
}

TEST_F(GroundAssists, WithTheWheelsStraightTheAssistsAloneTurnTheCarTheWayItIsSteered) {
  struct {
    const char* what;
    float slope;      // degrees, rising ahead
    bool ice;
    Vector3 velocity;  // local, set once settled
    float pedal;
    double seconds;
    float turn;  // degrees turned the steered way at the least; 0: stays within half a degree
  } cases[] = {
      // Drift torque: sliding sideways while the pedal pushes along the travel.
      {"sliding at 16 m/s under throttle", 0, false, {4, 0, 16}, 1, 0.1, 0.3f},
      {"sliding at 16 m/s, coasting", 0, false, {4, 0, 16}, 0, 0.1, 0},
      // Low-speed steering: under throttle below 13 m/s.
      {"pulling away on ice", 0, true, {0, 0, 0}, 1, 0.5, 5},
      {"rolling at 5 m/s on ice without throttle", 0, true, {0, 0, 5}, 0, 0.5, 0},
      // Straight-line help: without sideways slip on a slope.
      {"coasting up a 10° slope on ice", 10, true, {0, 0, 8}, 0, 0.5, 5},
      {"coasting on level ice", 0, true, {0, 0, 8}, 0, 0.5, 0},
      // Cornering help: above 10 m/s without sideways slip.
      {"coasting at 18 m/s", 0, false, {0, 0, 18}, 0, 1.0, 0.7f},
  };
  for (const auto& c : cases) {
    for (float steer : {1.0f, -1.0f}) {
      SCOPED_TRACE(testing::Message() << c.what << ", steer " << steer);
      freshWorld();
      auto configure = [&](TestVehicle& t) {
        straightWheels(t);
        if (c.ice) onIce(t);
      };
      TestVehicle v = carOnGround(c.slope, configure);
      v.controller->steerInput = steer;
      hub().globalAccel = c.pedal;
      v.body->setVelocity(v.node().rotation() * c.velocity);
      float before = heading(v);
      runSeconds(c.seconds);
      float turned = deltaAngle(before, heading(v)) * steer;
      if (c.turn > 0) {
        EXPECT_GT(turned, c.turn);
      } else {
        EXPECT_LT(std::fabs(turned), 0.5f);
      }
    }
  }
}

TEST_F(GroundAssists, ASpinOnTheGroundIsDampedDownToAboutThreeRadiansPerSecondAtOnce) {
  TestVehicle v = settledCar();
  v.body->setAngularVelocity({0, 10, 0});
  runSeconds(0.03);
  // Each step takes 40 % off a spin faster than √10 rad/s; the tyres alone take off a few percent.
  EXPECT_LT(v.body->angularVelocity().y, 4.0f);
  EXPECT_TRUE(v.controller->oneGrounded);
}

TEST_F(GroundAssists, ReversingWithTheWheelHeldOverDampsTheYawTheQuickerTheSteering) {
  // On ice, backing at up to 3.6 m/s (30 % of the 12 m/s limit) with the pedal back and the wheel held right,
  // from a yaw of 2 rad/s. steerSpeed scales this assist alone here: the wheels stay straight, and below 5 m/s
  // the drift torque stays out.
  float yaw[2];
  float steerSpeeds[2] = {0, 2};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "steerSpeed " << steerSpeeds[i]);
    freshWorld();
    TestVehicle v = settledCar([&](TestVehicle& t) {
      straightWheels(t);
      onIce(t);
      t.controller->forceMaxSpeed = 12;
      t.controller->steerSpeed = steerSpeeds[i];
    });
    v.controller->gear = -1;
    v.controller->steerInput = 1;
    hub().globalAccel = -1;
    v.body->setVelocity({0, 0, -3});
    v.body->setAngularVelocity({0, 2, 0});
    runSeconds(0.3);
    EXPECT_GT(v.forwardSpeed(), -5.0f);
    yaw[i] = v.body->angularVelocity().y;
  }
  SCOPED_TRACE(testing::Message() << "yaw rate without " << yaw[0] << ", with " << yaw[1]);
  EXPECT_LT(yaw[1], yaw[0] - 0.4f);
}

TEST_F(GroundAssists, ACarTippedOntoOneSideAtSpeedIsRolledBackOntoFourWheelsSooner) {
  struct {
    float speed;
    bool pulledBack;  // the roll-over avoidance acts (above √50 m/s)
  } cases[] = {{10, true}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s");
    double onTwoWheels[2];  // seconds until every wheel touches again, without and with the avoidance
    for (int avoid = 0; avoid < 2; ++avoid) {
      freshWorld();
      TestVehicle v = settledCar([&](TestVehicle& t) { t.controller->avoidRollOver = avoid == 1; });
      // Rolled 20° with its right wheels up, the left ones on the ground.
      Vector3 p = v.node().position();
      v.body->moveRotation(euler(0, 0, 20));
      v.body->movePosition(p + Vector3{0, 0.8f * std::sin(20 * kDeg2Rad), 0});
      v.body->setVelocity({0, 0, c.speed});
      int steps = 0;
      do {
        step();
        ++steps;
      } while (steps < 200 && (steps < 3 || !v.controller->allGrounded));
      onTwoWheels[avoid] = steps * 0.01;
      EXPECT_GT(v.node().up().y, 0.99f) << "back on its wheels";
    }
    SCOPED_TRACE(testing::Message() << "on two wheels for " << onTwoWheels[0] << " s without, " << onTwoWheels[1]
                                    << " s with the avoidance");
    if (c.pulledBack) {
      // Gravity alone brings this low car down in about 0.22 s; the avoidance saves a quarter of that.
      EXPECT_LT(onTwoWheels[1], onTwoWheels[0] * 0.85);
    } else {
      EXPECT_DOUBLE_EQ(onTwoWheels[1], onTwoWheels[0]);
    }
  }
}

TEST_F(GroundAssists, NormLiesOnTheGroundUnderTheWheelsAndFollowsTheBodyInTheAir) {
  struct {
    const char* what;
    Quaternion ground;  // of the ground under the level car; identity: no ground
    Quaternion body;
  } cases[] = {
      {"level car over a 10° bank", euler(0, 0, 10), Quaternion::identity()},
      {"level car over an 8° rise", euler(-8, 0, 0), Quaternion::identity()},
      {"car rolled 5° on level ground", Quaternion::identity(), euler(0, 0, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshWorld();
    Node& ground = world().createNode("Ground");
    ground.setRotation(c.ground);
    ground.setPosition(c.ground * Vector3{0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({40, 1, 40});
    // Held where it is, 0.4 m above the ground at its middle: every wheel touches.
    TestVehicle v = vehicle(car(), {0, 0.4f, 0}, c.body);
    v.body->setConstraints(kFreezeAll);
    runSeconds(0.1);
    ASSERT_TRUE(v.controller->allGrounded);
    Node& norm = *v.controller->norm;
    Vector3 normal = c.ground * Vector3::up();
    EXPECT_LT(angle(norm.up(), normal), 1.0f) << "its up is the ground's normal";
    EXPECT_LT(std::fabs(dot(norm.forward(), normal)), 0.02f) << "its forward runs along the ground";
    EXPECT_GT(dot(norm.forward(), v.node().forward()), 0.99f) << "the way the car faces";
    EXPECT_GT(angle(norm.up(), v.node().up()), 4.0f) << "the body itself does not lie on the ground";
  }

  freshWorld();
  TestVehicle flying = vehicle(car(), {0, 5, 0}, euler(10, 30, 20));
  flying.body->setConstraints(kFreezeAll);
  runSeconds(0.1);
  EXPECT_LT(angle(flying.controller->norm->rotation(), flying.node().rotation()), 0.01f) << "in the air";
}

}  // namespace
}  // namespace airtime
