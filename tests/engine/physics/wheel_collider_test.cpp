// Wheel colliders on real Bullet: a 1200 kg car on four wheels standing, driving, braking, sliding and parked
// on a slope.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/physics/physics_fixture.h"
#include "platform/math_expect.h"
#include "platform/wheel_collider.h"

namespace airtime {
namespace {

using test::isNear;

constexpr float kMass = 1200.0f;
constexpr float kWheelRadius = 0.34f;
constexpr float kStandardGravity = 9.81f;

// Pushes its node's rigid body with a steady force in world axes.
class Pusher final : public Component {
 public:
  Vector3 force;
  void onPhysicsStep() override { node().getComponent<RigidBody>()->addForce(force); }
};

// Counts the contacts and trigger volumes its node's body touches, step by step.
class TouchCounter final : public Component {
 public:
  int touches = 0;
  void onContactStay(const Collision&) override { ++touches; }
  void onTriggerStay(Collider&) override { ++touches; }
};

class Wheels : public PhysicsTest {
 protected:
  struct Car {
    RigidBody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    Node& node() const { return body->node(); }
    float forwardSpeed() const { return dot(body->velocity(), node().forward()); }
    void setTorques(float motor, float brake) const {
      for (WheelCollider* w : wheels) {
        w->motorTorque = motor;
        w->brakeTorque = brake;
      }
    }
  };

  // A 1.8 × 0.5 × 4 m body whose sills hang below its suspension tops, with its centre of mass set low, below
  // the tops, as a car's is tuned so that it does not roll over, and a wheel at each corner with about 1.2 g of
  // grip.
  Car car(Vector3 position, Quaternion rotation = Quaternion::identity(), float centerOfMassHeight = -0.1f) {
    Car c;
    Node& n = world().createNode("Car");
    n.setPositionAndRotation(position, rotation);
    auto& shell = n.addComponent<BoxCollider>();
    shell.setSize({1.8f, 0.5f, 4.0f});
    shell.setCenter({0, 0.1f, 0});
    c.body = &n.addComponent<RigidBody>();
    c.body->setMass(kMass);
    c.body->setCenterOfMass({0, centerOfMassHeight, 0});
    const Vector3 corners[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      Node& corner = n.addChild("Wheel");
      corner.setLocalPosition(corners[i]);
      WheelCollider& w = corner.addComponent<WheelCollider>();
      w.radius = kWheelRadius;
      w.suspensionDistance = 0.3f;
      w.forwardFriction = {0.4f, 3500.0f, 0.8f, 2500.0f, 1.0f};
      w.sidewaysFriction = {0.2f, 3500.0f, 0.5f, 2800.0f, 1.0f};
      c.wheels[static_cast<std::size_t>(i)] = &w;
    }
    return c;
  }

  // A car standing still on flat ground after it has dropped onto its wheels.
  Car settledCar(float centerOfMassHeight = -0.1f) {
    ground();
    Car c = car({0, 0.5f, 0}, Quaternion::identity(), centerOfMassHeight);
    runSeconds(2.0);
    return c;
  }
};

TEST_F(Wheels, CarSettlesAtItsSpringEquilibriumAndStaysStill) {
  // High up, the body's roll and pitch take much of a tyre's push at the ground, which the tyres must allow for.
  for (float centerOfMassHeight : {-0.1f, 0.5f, 1.0f}) {
    SCOPED_TRACE(testing::Message() << "centre of mass " << centerOfMassHeight << " m above the suspension tops");
    engine_.reset();
    Car c = settledCar(centerOfMassHeight);
    const WheelCollider& w0 = *c.wheels[0];
    float rest = w0.suspensionSpring.targetPosition * w0.suspensionDistance;
    float weightShare = kMass * kStandardGravity / 4.0f;
    for (WheelCollider* w : c.wheels) {
      WheelHit hit;
      ASSERT_TRUE(w->getGroundHit(hit));
      float pushedIn = w->compression() * w->suspensionDistance;
      EXPECT_TRUE(isNear(pushedIn - rest, weightShare / w->suspensionSpring.spring, 0.003f));
      EXPECT_TRUE(isNear(hit.force, weightShare, 0.02f * weightShare));
      EXPECT_TRUE(isNear(hit.normal, Vector3::up(), 1e-4f));
      EXPECT_TRUE(isNear(w->rpm(), 0.0f, 0.01f));
    }
    Vector3 settled = c.node().position();
    float fastest = 0.0f;
    // The tyres rest on the ground through the suspension alone: nothing of the wheels touches it.
    auto& touching = c.node().addComponent<TouchCounter>();
    for (int i = 0; i < 100; ++i) {
      runSeconds(0.01);
      fastest = std::max({fastest, c.body->velocity().magnitude(), c.body->angularVelocity().magnitude()});
    }
    EXPECT_LT(fastest, 1e-3f);
    EXPECT_EQ(touching.touches, 0);
    EXPECT_TRUE(isNear(c.node().position(), settled, 1e-4f));
  }
}

TEST_F(Wheels, MotorTorqueDrivesTheCarStraightAheadAndTheWheelsRollAtGroundSpeed) {
  Car c = settledCar();
  c.setTorques(300.0f, 0.0f);
  runSeconds(3.0);
  // Four wheels of 300 N·m through 0.34 m move the car and spin up the wheels: a = 4 T / r / (m + 4 I / r²).
  float inertia = 0.5f * c.wheels[0]->mass * kWheelRadius * kWheelRadius;
  float acceleration = 4.0f * 300.0f / kWheelRadius / (kMass + 4.0f * inertia / (kWheelRadius * kWheelRadius));
  EXPECT_TRUE(isNear(c.forwardSpeed(), acceleration * 3.0f, 0.05f * acceleration * 3.0f));
  EXPECT_LT(std::fabs(c.node().position().x), 0.05f);

  c.setTorques(0.0f, 0.0f);
  runSeconds(0.5);
  float speed = c.forwardSpeed();
  for (WheelCollider* w : c.wheels) {
    EXPECT_TRUE(isNear(w->rpm(), speed / (2.0f * kPi * kWheelRadius) * 60.0f, 0.02f * std::fabs(w->rpm())));
    WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_TRUE(isNear(hit.forwardDir, Vector3::forward(), 1e-3f));
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.01f);
  }
}

TEST_F(Wheels, BrakeTorqueStopsARollingCarWithoutLockingTheWheels) {
  Car c = settledCar();
  c.body->setVelocity({0, 0, 15.0f});
  runSeconds(0.2);
  Vector3 start = c.node().position();
  float speed = c.forwardSpeed();  // less than 15 m/s: spinning the wheels up took some
  c.setTorques(0.0f, 800.0f);
  runSeconds(0.1);
  for (WheelCollider* w : c.wheels) EXPECT_GT(w->rpm(), 100.0f) << "rolls on while it slows";
  runSeconds(2.9);
  EXPECT_LT(c.body->velocity().magnitude(), 0.01f);
  // 4 × 800 N·m through 0.34 m slow the car and the wheels' spin together, about 7.6 m/s².
  float inertia = 0.5f * c.wheels[0]->mass * kWheelRadius * kWheelRadius;
  float deceleration = 4.0f * 800.0f / kWheelRadius / (kMass + 4.0f * inertia / (kWheelRadius * kWheelRadius));
  EXPECT_TRUE(isNear(distance(c.node().position(), start), speed * speed / (2.0f * deceleration), 0.3f));
  for (WheelCollider* w : c.wheels) EXPECT_TRUE(isNear(w->rpm(), 0.0f, 0.1f));
}

TEST_F(Wheels, TyreForcesPushWhereForceAppPointDistanceSaysSoHighUpTheCarBrakesWithoutDiving) {
  struct Case {
    const char* name;
    float distance;  // m up from the contact
    bool dives;
  };
  // The centre of mass rides some 0.31 m above the ground.
  const Case cases[] = {{"at the ground", 0.0f, true}, {"level with the centre of mass", 0.31f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    Car car = settledCar();
    for (WheelCollider* w : car.wheels) w->forceAppPointDistance = c.distance;
    car.body->setVelocity({0, 0, 15.0f});
    runSeconds(0.2);
    car.setTorques(0.0f, 800.0f);
    runSeconds(0.5);
    float noseDown = -car.node().forward().y;
    if (c.dives) {
      EXPECT_GT(noseDown, 0.005f);
    } else {
      EXPECT_LT(std::fabs(noseDown), 0.001f);
    }
  }
}

TEST_F(Wheels, LockedWheelsStayLockedWhileTheCarSlidesToAStop) {
  Car c = settledCar();
  c.body->setVelocity({0, 0, 20.0f});
  runSeconds(0.2);
  c.setTorques(0.0f, 20000.0f);
  runSeconds(0.05);
  float previous = c.forwardSpeed();
  float lockedAt = previous;
  int steps = 0;
  while (c.forwardSpeed() > 0.01f && steps < 400) {
    runSeconds(0.01);
    ++steps;
    for (WheelCollider* w : c.wheels) ASSERT_EQ(w->rpm(), 0.0f) << "step " << steps;
    EXPECT_LE(c.forwardSpeed(), previous + 1e-3f) << "step " << steps;
    previous = c.forwardSpeed();
  }
  // Sliding at the forward curve's asymptote: 4 × 2500 N on 1200 kg.
  EXPECT_TRUE(isNear(steps * 0.01f, lockedAt / (4.0f * 2500.0f / kMass), 0.1f)) << steps << " steps";
  runSeconds(1.0);
  EXPECT_LT(c.body->velocity().magnitude(), 0.01f);
}

TEST_F(Wheels, SidewaysPushBeyondGripSlidesTheCarAndTheTyresReportTheSlip) {
  struct Case {
    const char* name;
    float push;  // N towards the car's right
    bool slides;
  };
  const Case cases[] = {
      // A steady force the wheels cannot know of is answered a step late: the car creeps at about
      // push × step / the patches' sideways mass, here some 0.1 m/s.
      {"within the tyres' grip", 6000.0f, false},
      {"beyond the tyres' grip", 20000.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    Car car = settledCar();
    car.node().addComponent<Pusher>().force = {c.push, 0, 0};
    runSeconds(1.0);
    float drift = car.body->velocity().x;
    if (c.slides) {
      EXPECT_GT(drift, 1.0f);
    } else {
      EXPECT_LT(std::fabs(drift), 0.2f);
    }
    EXPECT_GT(car.node().up().y, 0.95f) << "stays on its wheels";
    for (WheelCollider* w : car.wheels) {
      WheelHit hit;
      ASSERT_TRUE(w->getGroundHit(hit));
      EXPECT_TRUE(isNear(hit.sidewaysDir, Vector3::right(), 1e-2f));
      // The slip is taken as the step begins; the push speeds the car up by some 0.07 m/s within it.
      EXPECT_TRUE(isNear(hit.sidewaysSlip, dot(car.body->pointVelocity(hit.point), hit.sidewaysDir), 0.1f));
      if (c.slides) {
        EXPECT_GT(hit.sidewaysSlip, 1.0f);
      }
    }
  }
}

TEST_F(Wheels, CarHoldsStillOnA15DegreeSlope) {
  struct Case {
    const char* name;
    Vector3 slopeEuler;  // the slope's tilt; the car stands on it facing +z of its own axes
    float brake;
  };
  const Case cases[] = {
      {"braked, facing downhill", {15, 0, 0}, 3000.0f},
      {"braked, facing uphill", {-15, 0, 0}, 3000.0f},
      {"free wheels, across the slope", {0, 0, 15}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    Node& slope = world().createNode("Slope");
    Quaternion tilt = euler(c.slopeEuler);
    slope.setRotation(tilt);
    slope.addComponent<BoxCollider>().setSize({60, 1, 60});
    Car car = this->car(slope.transformPoint({0, 0.5f + 0.5f, 0}), tilt);
    car.setTorques(0.0f, c.brake);
    runSeconds(2.0);
    Vector3 parked = car.node().position();
    runSeconds(10.0);
    EXPECT_LT(distance(car.node().position(), parked), 0.05f);
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
  }
}

TEST_F(Wheels, SteeredFrontWheelsTurnTheCarRightAndTheWheelPoseFollows) {
  Car c = settledCar();
  for (int i : {0, 1}) c.wheels[static_cast<std::size_t>(i)]->steerAngle = 10.0f;
  Vector3 centre;
  Quaternion turn;
  c.wheels[0]->worldPose(centre, turn);
  EXPECT_TRUE(isNear(centre.y, kWheelRadius, 0.01f)) << "the wheel stands on the ground";
  EXPECT_TRUE(isNear(turn * Vector3::right(), angleAxis(10.0f, Vector3::up()) * Vector3::right(), 1e-3f));

  c.body->setVelocity({0, 0, 5.0f});
  runSeconds(2.0);
  // Rolling without slip, the car turns about a point on its rear axle's line: yaw rate v tan(steer) / wheelbase.
  float yawRate = c.forwardSpeed() * std::tan(10.0f * kDeg2Rad) / 2.8f;
  EXPECT_TRUE(isNear(c.body->angularVelocity().y, yawRate, 0.1f * yawRate));
  EXPECT_GT(c.node().forward().x, 0.2f) << "heading to the right";
  // The axle turns with the steering while the wheel spins about it.
  c.wheels[0]->worldPose(centre, turn);
  Vector3 axle = angleAxis(10.0f, c.node().up()) * c.node().right();
  EXPECT_TRUE(isNear(turn * Vector3::right(), axle, 1e-3f));
}

TEST_F(Wheels, SceneFilesSetEveryWheelFieldByName) {
  writeAsset("scenes/wheel.json", R"({"scene": "Wheel", "nodes": [{"name": "Wheel", "components": [{
    "type": "WheelCollider", "radius": 0.31, "suspensionDistance": 0.2, "mass": 15, "wheelDampingRate": 0.5,
    "forceAppPointDistance": 0.1, "spring": 30000, "damper": 3000, "targetPosition": 0.4,
    "forwardExtremumSlip": 0.3, "forwardExtremumValue": 5000, "forwardAsymptoteSlip": 0.9,
    "forwardAsymptoteValue": 4000, "forwardStiffness": 1.1,
    "sidewaysExtremumSlip": 0.25, "sidewaysExtremumValue": 4500, "sidewaysAsymptoteSlip": 0.6,
    "sidewaysAsymptoteValue": 3500, "sidewaysStiffness": 0.9,
    "motorTorque": 100, "brakeTorque": 50, "steerAngle": 12}]}]})");
  writeAsset("build.json", R"({"scenes": [{"name": "Wheel", "file": "scenes/wheel.json"}]})");
  engine().scenes().load("Wheel");
  runFrames(1);
  ASSERT_EQ(engine().scenes().lastError(), "");
  Node* node = world().findByName("Wheel");
  ASSERT_NE(node, nullptr);
  WheelCollider* w = node->getComponent<WheelCollider>();
  ASSERT_NE(w, nullptr);
  const float read[] = {w->radius, w->suspensionDistance, w->mass, w->wheelDampingRate, w->forceAppPointDistance,
                        w->suspensionSpring.spring, w->suspensionSpring.damper, w->suspensionSpring.targetPosition,
                        w->forwardFriction.extremumSlip, w->forwardFriction.extremumValue,
                        w->forwardFriction.asymptoteSlip, w->forwardFriction.asymptoteValue,
                        w->forwardFriction.stiffness, w->sidewaysFriction.extremumSlip,
                        w->sidewaysFriction.extremumValue, w->sidewaysFriction.asymptoteSlip,
                        w->sidewaysFriction.asymptoteValue, w->sidewaysFriction.stiffness,
                        w->motorTorque, w->brakeTorque, w->steerAngle};
  const float written[] = {0.31f, 0.2f, 15, 0.5f, 0.1f, 30000, 3000, 0.4f, 0.3f, 5000, 0.9f, 4000, 1.1f,
                           0.25f, 4500, 0.6f, 3500, 0.9f, 100, 50, 12};
  for (std::size_t i = 0; i < std::size(read); ++i) EXPECT_EQ(read[i], written[i]) << "field " << i;
}

}  // namespace
}  // namespace airtime
