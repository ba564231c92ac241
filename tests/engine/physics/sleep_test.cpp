// Loose bodies at rest sleep (they stand exactly still and cost the solver nothing) and wake for whatever
// would move them: a push, a new speed, a body running into them, their ground going or moving, new gravity.
#include <gmock/gmock.h>

#include <functional>

#include "engine/physics/physics_fixture.h"
#include "platform/math_expect.h"

namespace airtime {
namespace {

// Each test lets a box settle for three seconds, takes a velocity of exactly zero as the sign that
// it sleeps, then disturbs the scene or leaves it alone and compares poses. The fixture's ball and
// physics are made public here because the case table's lambdas reach them through a Sleep
// reference.
class Sleep : public PhysicsTest {
 public:
  using PhysicsTest::ball;
  using PhysicsTest::physics;
};

// The checks use equality instead of a tolerance, since a body the solver still worked on could
// keep tiny speeds and creep.
TEST_F(Sleep, ABodyAtRestSleepsStandingExactlyStill) {
  ground();
  RigidBody& b = box({0, 0.6f, 0});
  runSeconds(3.0);
  Vector3 rested = b.node().position();
  EXPECT_EQ(b.velocity(), Vector3{});
  EXPECT_EQ(b.angularVelocity(), Vector3{});
  runSeconds(1.0);
  EXPECT_EQ(b.node().position(), rested);
}

TEST_F(Sleep, ASleepingBodyWakesForWhatWouldMoveIt) {
  struct Case {
    const char* what;
    std::function<void(Sleep&, Node& ground, RigidBody& body)> act;
  };
  const Case cases[] = {
      {"an impulse", [](Sleep&, Node&, RigidBody& b) { b.addForce({3, 0, 0}, ForceMode::VelocityChange); }},
      {"a force held for a while", [](Sleep&, Node&, RigidBody& b) { b.addForce({0, 2000, 0}); }},
      {"a torque", [](Sleep&, Node&, RigidBody& b) { b.addTorque({0, 30, 0}, ForceMode::VelocityChange); }},
      {"a new speed", [](Sleep&, Node&, RigidBody& b) { b.setVelocity({0, 4, 0}); }},
      {"a ball rolled into it",
       [](Sleep& t, Node&, RigidBody&) { t.ball({-3, 0.5f, 0}, 0.5f, 5.0f).setVelocity({8, 0, 0}); }},
      {"its ground switched off", [](Sleep&, Node& g, RigidBody&) { g.getComponent<BoxCollider>()->setEnabled(false); }},
      {"its ground lowered", [](Sleep&, Node& g, RigidBody&) { g.setPosition(g.position() + Vector3{0, -2, 0}); }},
      {"gravity turned upwards", [](Sleep& t, Node&, RigidBody&) { t.physics().setGravity({0, 9.81f, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    Node& g = ground();
    RigidBody& b = box({0, 0.6f, 0});
    runSeconds(3.0);
    // A box still settling could pass the movement check below without ever having been woken, so
    // the case stops here unless it is at rest.
    ASSERT_EQ(b.velocity(), Vector3{});
    Vector3 rested = b.node().position();
    // The torque spins the box about its upright axis and hardly shifts its centre, so the turn
    // has to be compared as well as the position.
    Quaternion restedTurn = b.node().rotation();
    c.act(*this, g, b);
    // Long enough for the slowest cause to arrive: the ball has a 2 m gap to cross at 8 m/s, about
    // 0.25 s.
    runSeconds(0.5);
    bool moved = distance(b.node().position(), rested) > 0.05f || angle(b.node().rotation(), restedTurn) > 5.0f;
    EXPECT_TRUE(moved) << "still at " << b.node().position();
  }
}

TEST_F(Sleep, ASleepingBodyStaysAsleepWhenSceneryFarAwayChanges) {
  ground();
  RigidBody& b = box({0, 0.6f, 0});
  // This block is present while the box falls asleep, so moving it later changes existing scenery,
  // while the block added below tests new scenery. Both stay at least 40 m from the box, and
  // waking it for either could show as a speed or a shift.
  Node& far = world().createNode("Far Block");
  far.setPosition({50, 0.5f, 0});
  far.addComponent<BoxCollider>();
  runSeconds(3.0);
  Vector3 rested = b.node().position();
  far.setPosition({60, 0.5f, 0});
  Node& added = world().createNode("New Block");
  added.setPosition({-40, 0.5f, 0});
  added.addComponent<BoxCollider>();
  runSeconds(0.5);
  EXPECT_EQ(b.velocity(), Vector3{});
  EXPECT_EQ(b.node().position(), rested);
}

}  // namespace
}  // namespace airtime
