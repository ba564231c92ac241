// Ray casts: nearest hit, layer masks, length, triggers, rays that start inside, one collider, gravity.
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <random>

#include "engine/physics/bullet_physics.h"
#include "engine/physics/physics_fixture.h"
#include "platform/math_expect.h"
#include "platform/mathf.h"

namespace airtime {
namespace {

using test::isNear;

class Queries : public PhysicsTest {
 protected:
  void SetUp() override {
    ground();
    crate_ = &world().createNode("Crate");
    crate_->setPosition({0, 1, 5});
    crate_->setLayer(8);
    crate_->addComponent<BoxCollider>().setSize({2, 2, 2});
    Node& water = world().createNode("Water");
    water.setPosition({0, 1, -5});
    water.setLayer(4);
    auto& volume = water.addComponent<BoxCollider>();
    volume.setSize({4, 2, 4});
    volume.setTrigger(true);
    runSeconds(0.01);
  }
  Node* crate_ = nullptr;
};

TEST_F(Queries, RayRules) {
  struct {
    const char* what;
    Vector3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    const char* expectedHit;  // null: no hit
    float expectedDistance;
  } cases[] = {
      {"down onto the ground", {0, 10, 0}, {0, -1, 0}, kInfinity, kAllLayers, "Ground", 10.0f},
      {"the crate is nearer", {0, 1, -20}, {0, 0, 1}, kInfinity, kAllLayers, "Crate", 24.0f},
      {"too short to reach", {0, 10, 0}, {0, -1, 0}, 9.5f, kAllLayers, nullptr, 0},
      {"the crate's layer masked out", {0, 1, -20}, {0, 0, 1}, 100.0f, ~(1u << 8), nullptr, 0},
      {"masked crate, ground still hit", {0, 5, 5}, {0, -1, 0}, kInfinity, ~(1u << 8), "Ground", 5.0f},
      {"starting inside the crate", {0, 1, 5}, {0, -1, 0}, kInfinity, kAllLayers, "Ground", 1.0f},
      {"through the water volume", {0, 10, -5}, {0, -1, 0}, kInfinity, kAllLayers, "Ground", 10.0f},
      {"a direction of any length", {0, 10, 0}, {0, -7, 0}, kInfinity, kAllLayers, "Ground", 10.0f},
      {"upwards into nothing", {0, 10, 0}, {0, 1, 0}, kInfinity, kAllLayers, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool found = physics().raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.expectedHit != nullptr);
    if (!found) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->node().name(), c.expectedHit);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
    EXPECT_NEAR(distance(hit.point, c.origin + c.direction.normalized() * c.expectedDistance), 0.0f, 1e-3f);
    EXPECT_NEAR(dot(hit.normal, -c.direction.normalized()), 1.0f, 1e-3f);
  }
}

TEST_F(Queries, RayCanIgnoreOneBody) {
  RigidBody& car = box({0, 3, 0}, {2, 1, 4}, 1000.0f, "Car");
  runSeconds(0.01);
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->node().name(), "Car");
  ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, hit, kInfinity, kAllLayers, &car));
  EXPECT_EQ(hit.collider->node().name(), "Ground");
}

TEST_F(Queries, RayAgainstOneColliderSeesOnlyIt) {
  const Collider& crate = *crate_->getComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(crate.raycast({0, 1, -20}, {0, 0, 1}, hit, 100.0f));
  EXPECT_NEAR(hit.distance, 24.0f, 1e-3f);
  EXPECT_EQ(hit.collider, &crate);
  EXPECT_FALSE(crate.raycast({0, 1, -20}, {0, 0, 1}, hit, 10.0f));    // too short
  EXPECT_FALSE(crate.raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f));   // misses it, though the ground is there
  EXPECT_FALSE(crate.raycast({0, 1, 5}, {0, 0, 1}, hit, 100.0f));     // starts inside
}

TEST_F(Queries, RayAgainstOneBoxIsExactOnLongBoxesAndMissesJustBesideThem) {
  // A wheel over the edge of a ledge 100 m long looks straight down past it; a track 2 km long, tilted 4°.
  Node& ledge = world().createNode("Ledge");
  ledge.setPosition({-51.05f, -0.5f, 0});
  auto& box = ledge.addComponent<BoxCollider>();
  box.setSize({100, 1, 100});
  Quaternion tilt = euler(4, 0, 0);
  Node& track = world().createNode("Track");
  track.setRotation(tilt);
  track.setPosition(Vector3{50, 0, 0} + tilt * Vector3{0, -0.5f, 0});
  auto& slab = track.addComponent<BoxCollider>();
  slab.setSize({20, 1, 2000});
  struct {
    const Collider* target;
    Vector3 origin;
    bool hits;
    float distance;
  } cases[] = {
      {&box, {-0.8f, 0.45f, 1.4f}, false, 0},  // 0.25 m beside the ledge
      {&box, {-0.9f, 0.45f, 1.4f}, false, 0},
      {&box, {-1.2f, 0.45f, 1.4f}, true, 0.45f},
      {&slab, {50.8f, 0.46f, 0}, true, 0.46f},
      {&slab, {50.8f, 0.46f - std::tan(4 * kDeg2Rad) * 700, 700}, true, 0.46f},
  };
  // The same rays cast into the world (the ground's layer left out), and on the layer of the body a long box
  // belongs to: scenery and bodies are met exactly too.
  ledge.setLayer(3);
  track.setLayer(3);
  runSeconds(0.01);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.origin);
    for (bool world : {false, true}) {
      SCOPED_TRACE(world ? "into the world" : "at the one collider");
      RaycastHit hit;
      bool found = world ? physics().raycast(c.origin, {0, -1, 0}, hit, 0.64f, 1u << 3)
                         : c.target->raycast(c.origin, {0, -1, 0}, hit, 0.64f);
      ASSERT_EQ(found, c.hits);
      if (!c.hits) continue;
      EXPECT_EQ(hit.collider, c.target);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
      EXPECT_TRUE(isNear(hit.point, c.origin + Vector3{0, -c.distance, 0}, 1e-3f));
      EXPECT_TRUE(isNear(hit.normal, c.target == &slab ? tilt * Vector3::up() : Vector3::up(), 1e-5f));
    }
  }
}

TEST_F(Queries, RayMeetsEachBoxOfABodyExactly) {
  // A body of two boxes, the second on a turned child node: the ray names the box it meets.
  RigidBody& body = box({40, 1, 0}, {2, 2, 2}, 10.0f, "Body");
  body.setUseGravity(false);
  Node& fin = body.node().addChild("Fin");
  fin.setLocalPosition({0, 1.5f, 0});
  fin.setLocalRotation(euler(0, 0, 30));
  fin.addComponent<BoxCollider>().setSize({0.2f, 1, 0.2f});
  runSeconds(0.01);
  struct {
    Vector3 origin;
    const char* expectedHit;  // null: no hit
    float expectedDistance;
  } cases[] = {
      {{40.9f, 5, 0.9f}, "Body", 3.0f},   // just inside the edge of the main box
      {{41.05f, 5, 0.9f}, nullptr, 0},    // just outside it
      {{40, 5, 0}, "Fin", 2.3f},           // through the turned fin's side, 0.2 m above its centre at y = 2.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.origin);
    RaycastHit hit;
    bool found = physics().raycast(c.origin, {0, -1, 0}, hit, 4.5f, 1u);
    ASSERT_EQ(found, c.expectedHit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->node().name(), c.expectedHit);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
  }
}

TEST_F(Queries, StaticSceneryMovedByHandIsMetWhereItNowStands) {
  Node& holder = world().createNode("Holder");
  Node& block = holder.addChild("Block");
  block.setPosition({20, 0.5f, 0});
  block.setLayer(1);
  block.addComponent<BoxCollider>();  // 1 m
  Node& elsewhere = world().createNode("Elsewhere");
  elsewhere.setPosition({30, 2, 0});
  runSeconds(0.01);
  // The height of the top of what stands at (x, z), as a ray from 10 m up finds it; the ground's layer 0 is left
  // out, so that nothing there reads -1.
  auto top = [this](float x, float z) {
    RaycastHit hit;
    return physics().raycast({x, 10, z}, {0, -1, 0}, hit, 20.0f, kAllLayers & ~1u) ? 10.0f - hit.distance : -1.0f;
  };
  EXPECT_NEAR(top(20, 0), 1.0f, 1e-4f);

  holder.setPosition({0, 2, 0});  // the parent moves
  runSeconds(0.01);
  EXPECT_NEAR(top(20, 0), 3.0f, 1e-4f);
  block.setLocalPosition({24, 0.5f, 0});  // the node itself
  runSeconds(0.01);
  EXPECT_EQ(top(20, 0), -1.0f);
  EXPECT_NEAR(top(24, 0), 3.0f, 1e-4f);
  block.setParent(&elsewhere, false);  // a new parent carries it along
  runSeconds(0.01);
  EXPECT_NEAR(top(54, 0), 3.0f, 1e-4f);
  elsewhere.setRotation(euler(0, 90, 0));  // and swings it round
  runSeconds(0.01);
  Vector3 now = block.position();
  EXPECT_EQ(top(54, 0), -1.0f);
  EXPECT_NEAR(top(now.x, now.z), now.y + 0.5f, 1e-4f);
}

// Sweeps that share one walk of the broadphase (as the wheels' step does) meet what each would meet alone, in the
// same order: over a yard of crates, some flush with each other and with the ground, with triggers and a loose
// body among them, sweeps near each other, far apart and long, down and along, give the same hits to the bit.
TEST_F(Queries, SweepsSharingOneWalkMeetWhatEachMeetsAlone) {
  std::mt19937 random(31);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 300; ++i) {
    Node& n = world().createNode("Yard crate");
    float x = std::round(unit(random) * 30.0f), z = std::round(unit(random) * 30.0f);
    n.setPosition({x, i % 3 == 0 ? 0.5f : 1.0f + unit(random), z});
    if (i % 7 == 0) n.setRotation(euler(0, unit(random) * 90.0f, 0));
    auto& crate = n.addComponent<BoxCollider>();
    crate.setSize(i % 3 == 0 ? Vector3{1, 1, 1} : Vector3{1.0f + unit(random), 1.0f, 1.0f + unit(random)});
    crate.setTrigger(i % 11 == 0);
  }
  RigidBody& loose = box({2, 3, 2});
  runSeconds(0.02);

  struct Sweep {
    Vector3 from, direction;
    float length, radius;
    bool oncoming;
  };
  std::vector<Sweep> sweeps;
  Vector3 around{0, 3, 0};
  for (int i = 0; i < 2000; ++i) {
    if (i % 8 == 0) around = {unit(random) * 30.0f, 2.0f + unit(random), unit(random) * 30.0f};
    bool oncoming = i % 2 == 1;
    Vector3 direction = oncoming ? Vector3{unit(random), unit(random) * 0.2f, unit(random)}.normalized() : Vector3::down();
    if (direction == Vector3{}) direction = Vector3::forward();
    float length = i % 50 == 0 ? 20.0f : 0.3f + (unit(random) + 1.0f);
    sweeps.push_back({around + Vector3{unit(random), unit(random), unit(random)} * 2.0f, direction, length,
                      0.2f + 0.2f * (unit(random) + 1.0f), oncoming});
  }
  auto& bullet = BulletPhysics::of(world());
  auto run = [&](const Sweep& s, RaycastHit& hit) {
    const RigidBody* ignore = s.length > 10.0f ? &loose : nullptr;
    if (!s.oncoming) return bullet.castWheel(s.from, s.direction, s.length, s.radius, ignore, hit);
    RaycastHit ground{s.from + Vector3::down() * 0.5f, Vector3::up(), 0.5f, nullptr};
    return bullet.castOncoming(s.from, s.direction, s.length, s.radius, 0.1f, ground, ignore, hit);
  };
  std::vector<std::pair<bool, RaycastHit>> alone;
  for (const Sweep& s : sweeps) {
    RaycastHit hit;
    bool met = run(s, hit);
    alone.push_back({met, hit});
  }
  auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
  int hits = 0;
  bullet.beginSweeps();
  for (std::size_t i = 0; i < sweeps.size(); ++i) {
    RaycastHit hit;
    bool met = run(sweeps[i], hit);
    SCOPED_TRACE(i);
    ASSERT_EQ(met, alone[i].first);
    if (!met) continue;
    ++hits;
    const RaycastHit& expected = alone[i].second;
    EXPECT_EQ(hit.collider, expected.collider);
    EXPECT_TRUE(same(hit.distance, expected.distance));
    EXPECT_TRUE(same(hit.normal.x, expected.normal.x) && same(hit.normal.y, expected.normal.y) &&
                same(hit.normal.z, expected.normal.z));
    EXPECT_TRUE(same(hit.point.x, expected.point.x) && same(hit.point.y, expected.point.y) &&
                same(hit.point.z, expected.point.z));
  }
  bullet.endSweeps();
  EXPECT_GT(hits, 400);
}

TEST_F(Queries, BoundsAndGravity) {
  Bounds b = crate_->getComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(distance(b.center(), {0, 1, 5}), 0.0f, 0.02f);
  EXPECT_NEAR(b.size().x, 2.0f, 0.05f);
  EXPECT_EQ(physics().gravity(), (Vector3{0, -9.81f, 0}));
  physics().setGravity({0, 0, 0});
  RigidBody& floating = ball({0, 20, 0});
  runSeconds(1.0);
  EXPECT_NEAR(floating.node().position().y, 20.0f, 1e-4f);
}

}  // namespace
}  // namespace airtime
