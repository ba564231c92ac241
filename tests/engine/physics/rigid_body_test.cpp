// Rigid bodies on real Bullet: resting, sliding, bouncing, drag, force modes and the angular-speed cap.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/physics_fixture.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

// The tests build a small scene with the fixture's helpers, advance it with runSeconds and compare
// the body's pose and velocity with values worked out by hand. Speeds and pushes that are measured
// over one step follow a first short run, so that exactly one 0.01 s step acts on them. Where the
// expected sum covers only one effect, gravity is switched off. Tests that loop over cases reset
// the engine before building each scene, so references taken in one case must not be kept for the
// next.
class RigidBodies : public PhysicsTest {};

// The 2.5 m fall takes about 0.71 s, which leaves over two seconds for settling. The centre then
// rests half a box above the ground, at 0.5.
TEST_F(RigidBodies, DroppedBoxComesToRestOnTheGround) {
  ground();
  RigidBody& b = box({0, 3, 0});
  runSeconds(3.0);
  EXPECT_NEAR(b.node().position().y, 0.5f, 0.01f);
  EXPECT_LT(b.velocity().magnitude(), 0.01f);
  EXPECT_NEAR(b.node().position().x, 0.0f, 0.01f);
}

// One friction value fills both friction slots of a material, so a case does not depend on which
// of the two applies.
struct InclineCase {
  const char* what;
  float blockFriction;
  CombineMode blockMode;
  float groundFriction;
  CombineMode groundMode;
  bool slides;
};

TEST_F(RigidBodies, FrictionCombineDecidesWhetherABlockHoldsOnA20DegreeIncline) {
  // The combined values are 0.5, 0, 0.25, 0.5 and 0.25 in turn, so only the first and fourth
  // exceed 0.364. In the last four cases one side asks for Average and the other for a different
  // mode or the same one; where they differ, the expected results need the other mode to win over
  // Average, whichever side names it.
  const InclineCase cases[] = {
      // tan 20° = 0.364: the block holds when the combined friction is above it.
      {"0.5 and 0.5, average", 0.5f, CombineMode::Average, 0.5f, CombineMode::Average, false},
      {"0.5 and 0, minimum", 0.5f, CombineMode::Minimum, 0.0f, CombineMode::Average, true},
      {"0.5 and 0, average", 0.5f, CombineMode::Average, 0.0f, CombineMode::Average, true},
      {"0.5 and 0, maximum on the ground", 0.5f, CombineMode::Average, 0.0f, CombineMode::Maximum, false},
      {"0.5 and 0.5, multiply", 0.5f, CombineMode::Multiply, 0.5f, CombineMode::Average, true},
  };
  for (const InclineCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    Node& slope = world().createNode("Slope");
    slope.setRotation(euler(0, 0, 20));
    auto& slab = slope.addComponent<BoxCollider>();
    slab.setSize({20, 1, 20});
    slab.material() = {c.groundFriction, c.groundFriction, 0, c.groundMode, CombineMode::Average};
    Node& block = world().createNode("Block");
    block.setRotation(euler(0, 0, 20));
    // Worked in the slope's own frame: half the slab, half the block and a 2 mm gap, so the block
    // starts flat against the tilted face without overlapping it.
    block.setPosition(slope.transformPoint({0, 0.5f + 0.25f + 0.002f, 0}));
    block.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    block.getComponent<BoxCollider>()->material() = {c.blockFriction, c.blockFriction, 0, c.blockMode,
                                                     CombineMode::Average};
    block.addComponent<RigidBody>().setMass(2.0f);
    Vector3 start = block.position();
    runSeconds(2.0);
    float moved = distance(block.position(), start);
    // At a combined friction of 0.25 the block gains about 9.81 × (sin 20° − 0.25 cos 20°) = 1.05
    // m/s², some 2 m in two seconds, well past 0.5. The 0.02 allowed to a holding block covers
    // closing the gap and settling.
    if (c.slides) EXPECT_GT(moved, 0.5f);
    else EXPECT_LT(moved, 0.02f);
  }
}

TEST_F(RigidBodies, BouncinessCombinesLikeFriction) {
  struct {
    float bounciness;
    CombineMode mode;
    float minHeight, maxHeight;
  } cases[] = {
      {0.0f, CombineMode::Average, 0.0f, 0.55f},   // ground 0, ball 0: no bounce to speak of
      {1.0f, CombineMode::Maximum, 1.8f, 2.6f},    // max(1, 0): back to about where it fell from
      {1.0f, CombineMode::Minimum, 0.0f, 0.55f},   // min(1, 0): dead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bounciness << " mode " << static_cast<int>(c.mode));
    engine_.reset();
    ground();
    RigidBody& b = ball({0, 2.5f, 0});
    // The last slot is the mode for bounciness and the one before it the mode for friction, which
    // stays at Average here.
    b.node().getComponent<SphereCollider>()->material() = {0.6f, 0.6f, c.bounciness, CombineMode::Average, c.mode};
    runSeconds(0.9);  // falls 2 m in about 0.64 s, then rises
    // Sampling starts after the first landing, so the starting height of 2.5 is not counted. A
    // full bounce peaks near 1.28 s, inside the sampled second from 0.9 s to 1.9 s.
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
      runSeconds(0.01);
      highest = std::max(highest, b.node().position().y);
    }
    EXPECT_GE(highest, c.minHeight);
    EXPECT_LE(highest, c.maxHeight);
  }
}

TEST_F(RigidBodies, DragDampsByOneOverOnePlusDragTimesStep) {
  RigidBody& b = box({0, 10, 0});
  b.setUseGravity(false);
  b.setDrag(2.0f);
  b.setAngularDrag(5.0f);
  runSeconds(0.01);
  b.setVelocity({10, 0, 0});
  b.setAngularVelocity({0, 4, 0});
  runSeconds(0.01);
  // 10 / 1.02 = 9.8039, while multiplying by 1 − drag × step would give 9.8 and an exponential
  // decay 9.8020. The tolerance of 1e-4 tells the three apart.
  EXPECT_NEAR(b.velocity().x, 10.0f / (1.0f + 2.0f * 0.01f), 1e-4f);
  EXPECT_NEAR(b.angularVelocity().y, 4.0f / (1.0f + 5.0f * 0.01f), 1e-4f);
}

TEST_F(RigidBodies, ForceModesChangeVelocityAsTheyShould) {
  // Force divides by mass and multiplies by the step (10 / 2 × 0.01), Acceleration only multiplies
  // by the step, Impulse only divides by mass, and VelocityChange does neither.
  struct {
    ForceMode mode;
    float expectedDv;  // for 10 units on a 2 kg body over one 0.01 s step
  } cases[] = {{ForceMode::Force, 0.05f}, {ForceMode::Acceleration, 0.1f}, {ForceMode::Impulse, 5.0f},
               {ForceMode::VelocityChange, 10.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine_.reset();
    RigidBody& b = box({0, 10, 0}, Vector3::one(), 2.0f);
    b.setUseGravity(false);
    runSeconds(0.01);
    b.addForce({10, 0, 0}, c.mode);
    runSeconds(0.01);
    EXPECT_NEAR(b.velocity().x, c.expectedDv, 1e-4f);
    EXPECT_NEAR(b.angularVelocity().magnitude(), 0.0f, 1e-5f);
  }
}

TEST_F(RigidBodies, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
  RigidBody& b = box({0, 10, 0}, {2, 2, 2}, 2.0f);
  b.setUseGravity(false);
  runSeconds(0.01);
  // The lever (1, 0, 0) crossed with the impulse (0, 0, 10) gives (0, -10, 0). A 2 kg cube with 2
  // m sides has an inertia of 2 × 4 / 6 = 1.33, so it spins at about -7.5 rad/s, while the speed
  // is 10 / 2 = 5 as for a central push.
  b.addForceAtPosition({0, 0, 10}, b.worldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Impulse);
  runSeconds(0.01);
  EXPECT_NEAR(b.velocity().z, 5.0f, 1e-3f);
  EXPECT_LT(b.angularVelocity().y, -1.0f);  // pushed forward on its right side: it turns left
  Vector3 right = b.worldCenterOfMass() + Vector3{1, 0, 0};
  // The velocity of a point is v + ω × r; with r = (1, 0, 0) its z part is v.z − ω.y, so the
  // pushed side moves faster than the centre.
  EXPECT_NEAR(b.pointVelocity(right).z, b.velocity().z - b.angularVelocity().y * 1.0f, 1e-3f);
}

TEST_F(RigidBodies, AngularSpeedIsCappedAtTheBodysLimitOf50ByDefault) {
  RigidBody& b = ball({0, 10, 0});
  b.setUseGravity(false);
  // With drag left on, the 45 rad/s below the cap would decay over the five steps and hide whether
  // the cap left it alone.
  b.setAngularDrag(0.0f);
  runSeconds(0.01);
  b.setAngularVelocity({0, 45, 0});
  runSeconds(0.05);
  EXPECT_NEAR(b.angularVelocity().y, 45.0f, 1e-3f);
  b.setAngularVelocity({0, 120, 0});
  runSeconds(0.01);
  EXPECT_NEAR(b.angularVelocity().magnitude(), 50.0f, 1e-3f);
}

TEST_F(RigidBodies, CentreOfMassMovesWhereForcesTurnTheBody) {
  RigidBody& b = box({0, 10, 0}, {2, 1, 4}, 10.0f);
  b.setUseGravity(false);
  runSeconds(0.01);
  EXPECT_NEAR(distance(b.worldCenterOfMass(), {0, 10, 0}), 0.0f, 1e-4f);
  // The node is not turned, so the offset adds directly: (0, 10, 0) + (0, -0.4, 0.5) = (0, 9.6,
  // 0.5).
  b.setCenterOfMass({0, -0.4f, 0.5f});
  runSeconds(0.01);
  EXPECT_NEAR(distance(b.worldCenterOfMass(), {0, 9.6f, 0.5f}), 0.0f, 1e-3f);
  // A push through the new centre moves without turning.
  b.addForceAtPosition({10, 0, 0}, b.worldCenterOfMass(), ForceMode::Impulse);
  runSeconds(0.01);
  EXPECT_NEAR(b.angularVelocity().magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR(b.node().position().y, 10.0f, 1e-3f);  // the node stays where it was put
}

TEST_F(RigidBodies, KinematicBodyFollowsItsNodeAndIgnoresForces) {
  ground();
  RigidBody& platform = box({0, 1, 0}, {4, 0.2f, 4}, 100.0f, "Platform");
  platform.setKinematic(true);
  // A free body would fall 1.2 m in this time, more than the 0.9 m beneath the platform, so
  // staying at 1.0 shows that gravity does not act on it.
  runSeconds(0.5);
  EXPECT_NEAR(platform.node().position().y, 1.0f, 1e-5f);
  // On a free 100 kg body this impulse would give 10 m/s upwards, about a metre in the 0.1 s
  // below, so any effect would show against the target position.
  platform.addForce({0, 1000, 0}, ForceMode::Impulse);
  platform.movePosition({3, 1, 0});
  runSeconds(0.1);
  EXPECT_NEAR(distance(platform.node().position(), {3, 1, 0}), 0.0f, 1e-5f);
}

TEST_F(RigidBodies, MovingANodeByHandTeleportsItsBody) {
  ground();
  RigidBody& b = box({0, 0.5f, 0});
  runSeconds(0.5);
  // If the body's old pose were written back over the node, x would read 0 again. One step of
  // falling costs only about a millimetre, hence the bound of 4.9.
  b.node().setPosition({10, 5, 0});
  runSeconds(0.01);
  EXPECT_NEAR(b.node().position().x, 10.0f, 1e-3f);
  EXPECT_GT(b.node().position().y, 4.9f);
}

TEST_F(RigidBodies, BodyRebuildsWhenItsCollidersChangeAndKeepsItsMotion) {
  ground();
  RigidBody& b = box({0, 2, 0}, {2, 0.5f, 2}, 10.0f);
  Node& wing = b.node().addChild("Wing");
  wing.setLocalPosition({3, 0, 0});
  wing.addComponent<BoxCollider>().setSize({2, 0.5f, 2});
  // This step makes the wing part of the simulated body, so destroying its collider afterwards
  // changes a body that already exists and is moving.
  runSeconds(0.01);
  b.setUseGravity(false);
  b.setVelocity({1, 0, 0});
  world().destroy(*wing.getComponent<BoxCollider>());
  runSeconds(0.1);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f);
  RaycastHit hit;
  // The body drifts at 1 m/s, so the rays start from its present position. They end at y = 1,
  // above the ground, so a hit cannot be the ground showing through.
  EXPECT_FALSE(physics().raycast({b.node().position().x + 3, 5, 0}, {0, -1, 0}, hit, 4.0f));  // the wing is gone
  EXPECT_TRUE(physics().raycast({b.node().position().x, 5, 0}, {0, -1, 0}, hit, 4.0f));
  EXPECT_EQ(hit.collider->node().name(), "Box");
}

// Forces beyond what floats hold leave Bullet's body at NaN: it goes back to rest where its node last was, and
// no NaN reaches a transform.
TEST_F(RigidBodies, ABodyDrivenBeyondFloatsIsPutBackAtRestAndItsNodeStaysFinite) {
  ground();
  RigidBody& b = box({0, 3, 0});
  runSeconds(0.2);
  Vector3 before = b.node().position();
  LogCapture log;
  // One such push still fits in a float, whose largest value is about 3.4e38; two together do not.
  b.addForce({3e38f, 3e38f, 0}, ForceMode::VelocityChange);
  b.addForce({3e38f, 3e38f, 0}, ForceMode::VelocityChange);  // the sum is infinite
  runSeconds(0.1);
  Vector3 after = b.node().position();
  EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
  EXPECT_LT(distance(after, before), 0.5f);
  // The run spans ten steps but may warn only once, so the body has to be sound again after the
  // first recovery.
  EXPECT_EQ(log.messages(LogLevel::Warning).size(), 1u);
  runSeconds(2.0);
  EXPECT_NEAR(b.node().position().y, 0.5f, 0.01f) << "it goes on as a body";
}

}  // namespace
}  // namespace airtime
