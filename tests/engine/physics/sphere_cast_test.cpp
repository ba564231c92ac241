// The exact sphere casts against boxes, spheres, capsules and triangle meshes: worked cases with known answers, and agreement with
// Bullet's own iterative sweep over many random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <span>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/mesh_shapes.h"
#include "engine/physics/sphere_cast.h"
#include "engine/render/mesh_text.h"
#include "support/files.h"

namespace airtime {
namespace {

constexpr float kRadius = 0.3f;

btTransform at(btVector3 position, btQuaternion turn = btQuaternion::getIdentity()) { return btTransform(turn, position); }

// A box of these half extents with Bullet's margin rounding its edges (as our box colliders have it).
btBoxShape box(btVector3 half, float margin = 0.01f) {
  btBoxShape shape(half);
  shape.setMargin(margin);
  return shape;
}

struct SweepCase {
  const char* what;
  btVector3 from;
  btVector3 direction;
  float length;
  bool hits;
  float distance;      // how far the centre moves, when it hits
  btVector3 normal;    // the box's normal there
};

// Casts each case at the shape: it hits or misses as the case says, and a hit stops the centre at the case's
// distance with the case's normal and the contact on the shape's surface, one radius from the centre.
void expectSweeps(const btCollisionShape& shape, const btTransform& pose, std::span<const SweepCase> cases) {
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.what);
    SphereCastHit hit;
    SphereCast result = castSphere(shape, pose, c.from, c.direction, c.length, kRadius, hit);
    ASSERT_EQ(result, c.hits ? SphereCast::Hit : SphereCast::Miss);
    if (!c.hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_GT(hit.normal.dot(c.normal.normalized()), 0.9999f) << hit.normal.x() << " " << hit.normal.y() << " " << hit.normal.z();
    btVector3 centre = c.from + c.direction * hit.distance;
    EXPECT_NEAR((centre - hit.point).length(), kRadius, 1e-4f);
  }
}

TEST(SphereCast, AgainstABoxFindsFacesEdgesAndCornersExactly) {
  // A 2 × 1 × 2 box centred at (0, 0.5, 0): its top at y = 1, the margin rounding its edges by 0.01.
  btBoxShape shape = box({1, 0.5f, 1});
  btTransform pose = at({0, 0.5f, 0});
  const float diagonal = std::sqrt(0.5f);
  // Down onto the rounded edge at x = 1, y = 1 from beyond it: the centre meets it where it is 0.31 from the
  // edge's core line (x = 0.99, y = 0.99).
  float overEdge = 0.99f + std::sqrt(0.31f * 0.31f - 0.02f * 0.02f);
  const SweepCase cases[] = {
      {"straight down onto the top", {0.2f, 3, 0.4f}, {0, -1, 0}, 5, true, 3 - 1 - kRadius, {0, 1, 0}},
      {"too short to reach it", {0.2f, 3, 0.4f}, {0, -1, 0}, 1.6f, false, 0, {}},
      {"moving away", {0.2f, 3, 0.4f}, {0, 1, 0}, 5, false, 0, {}},
      {"beside it", {1.4f, 3, 0}, {0, -1, 0}, 5, false, 0, {}},
      {"down past the edge onto its rounding", {1.01f, 3, 0}, {0, -1, 0}, 5, true, 3 - overEdge,
       {0.02f, overEdge - 0.99f, 0}},
      {"sideways into a face", {-3, 0.5f, 0}, {1, 0, 0}, 5, true, 3 - 1 - kRadius, {-1, 0, 0}},
      {"at 45° down onto the top", {-1, 3, 0}, {diagonal, -diagonal, 0}, 5, true, (2 - kRadius) / diagonal, {0, 1, 0}},
      {"touching the top, moving into it", {0, 1.2f, 0}, {0, -1, 0}, 1, true, 0, {0, 1, 0}},
      {"touching the top, moving off it", {0, 1.2f, 0}, {0, 1, 0}, 1, false, 0, {}},
  };
  expectSweeps(shape, pose, cases);
}

TEST(SphereCast, AgainstSpheresAndCapsulesAlongTheirAxesAndAcross) {
  btSphereShape ball(0.5f);
  btCapsuleShape upright(0.25f, 2.0f);  // y from -1 to 1 between the end centres
  btCapsuleShapeX lying(0.25f, 2.0f);
  btTransform pose = at({0, 0, 0});
  struct ShapeCase {
    const char* what;
    const btCollisionShape* shape;
    btVector3 from;
    btVector3 direction;
    float distance;  // negative: a miss
    btVector3 normal;
  };
  const ShapeCase cases[] = {
      {"onto a ball", &ball, {0, 4, 0}, {0, -1, 0}, 4 - 0.5f - kRadius, {0, 1, 0}},
      {"past a ball", &ball, {0.81f, 4, 0}, {0, -1, 0}, -1, {}},
      {"onto an upright capsule's top", &upright, {0, 4, 0}, {0, -1, 0}, 4 - 1.25f - kRadius, {0, 1, 0}},
      {"into its side", &upright, {4, 0.5f, 0}, {-1, 0, 0}, 4 - 0.25f - kRadius, {1, 0, 0}},
      {"onto a lying capsule's side", &lying, {0.9f, 4, 0}, {0, -1, 0}, 4 - 0.25f - kRadius, {0, 1, 0}},
      {"past its end", &lying, {1.6f, 4, 0}, {0, -1, 0}, -1, {}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SphereCastHit hit;
    SphereCast result = castSphere(*c.shape, pose, c.from, c.direction, 10, kRadius, hit);
    ASSERT_EQ(result, c.distance >= 0 ? SphereCast::Hit : SphereCast::Miss);
    if (c.distance < 0) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_GT(hit.normal.dot(c.normal), 0.9999f);
  }
}

TEST(SphereCast, LeavesShapesItDoesNotKnowToBullet) {
  btConvexHullShape hull;
  hull.addPoint({0, 0, 0});
  hull.addPoint({1, 0, 0});
  hull.addPoint({0, 1, 0});
  SphereCastHit hit;
  EXPECT_EQ(castSphere(hull, at({0, 0, 0}), {0, 3, 0}, {0, -1, 0}, 5, kRadius, hit), SphereCast::NotExact);
}

// Bullet's sweep of one shape, for comparison: it stops within a millimetre of the contact.
bool bulletSweep(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                 float radius, float& fraction, btVector3& normal) {
  btSphereShape sphere(radius);
  btCollisionObject object;
  object.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  object.setWorldTransform(pose);
  btCollisionWorld::ClosestConvexResultCallback result(from, to);
  btCollisionWorld::objectQuerySingle(&sphere, at(from), at(to), &object, &shape, pose, result, 0.0f);
  fraction = result.m_closestHitFraction;
  normal = result.m_hitNormalWorld.normalized();
  return result.hasHit();
}

TEST(SphereCast, AgreesWithBulletsSweepOnRandomBoxesBallsAndCapsules) {
  std::mt19937 random(18);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  btBoxShape slab = box({3, 0.5f, 2});
  btBoxShape block = box({0.4f, 0.4f, 0.4f});
  btSphereShape ball(0.6f);
  btCapsuleShapeZ capsule(0.3f, 1.5f);
  const btCollisionShape* shapes[] = {&slab, &block, &ball, &capsule};
  int hits = 0, edges = 0;
  for (int i = 0; i < 4000; ++i) {
    const btCollisionShape& shape = *shapes[i % 4];
    btQuaternion turn(btVector3(unit(random), unit(random), unit(random)).normalized(), unit(random) * 3.0f);
    btTransform pose = at({unit(random), unit(random), unit(random)}, turn);
    btVector3 from = btVector3(unit(random), unit(random), unit(random)) * 4.0f;
    // Towards a point near the shape, so that most cases hit, many of them near edges.
    btVector3 towards = pose.getOrigin() + btVector3(unit(random), unit(random), unit(random)) * 2.0f;
    btVector3 direction = (towards - from).normalized();
    float length = 8.0f, radius = 0.1f + 0.4f * (unit(random) + 1.0f);
    SphereCastHit hit;
    SphereCast exact = castSphere(shape, pose, from, direction, length, radius, hit);
    float fraction = 0;
    btVector3 normal;
    bool bullet = bulletSweep(shape, pose, from, from + direction * length, radius, fraction, normal);
    SCOPED_TRACE(i);
    // Started overlapping: each has its own guess of the way out.
    if ((bullet && fraction == 0.0f) || (exact == SphereCast::Hit && hit.distance == 0.0f)) continue;
    if (!bullet) {
      // Bullet's sweep misses only what the exact cast misses or grazes.
      if (exact == SphereCast::Hit) {
        EXPECT_LT(std::fabs(hit.normal.dot(direction)), 0.05f);
      }
      continue;
    }
    if (exact == SphereCast::Miss) {
      // Bullet counts a pass within a millimetre as a touch: a hair larger sphere must hit.
      EXPECT_EQ(castSphere(shape, pose, from, direction, length, radius + 1.5e-3f, hit), SphereCast::Hit);
      continue;
    }
    ++hits;
    // Bullet stops within a millimetre of the contact (measured along the normal), never after it.
    float approach = std::max(0.05f, -hit.normal.dot(direction));
    EXPECT_GE(hit.distance, fraction * length - 2e-4f / approach);
    EXPECT_LE(hit.distance, fraction * length + 1.5e-3f / approach);
    if (hit.normal.dot(normal) < 0.999f) ++edges;
    EXPECT_GT(hit.normal.dot(normal), 0.99f);
  }
  EXPECT_GT(hits, 1500);
  EXPECT_LT(edges, hits / 10);
}

// A 4 × 4 m patch of ground of 32 triangles, bumpy (heights up to 0.5 m), centred on the origin.
struct BumpyPatch {
  BumpyPatch() {
    auto height = [](int i, int j) { return 0.25f * static_cast<float>((i * 7 + j * 3) % 5) / 2.0f; };
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        btVector3 a(i - 2.0f, height(i, j), j - 2.0f), b(i - 1.0f, height(i + 1, j), j - 2.0f);
        btVector3 c(i - 2.0f, height(i, j + 1), j - 1.0f), d(i - 1.0f, height(i + 1, j + 1), j - 1.0f);
        triangles.addTriangle(a, c, b);
        triangles.addTriangle(b, c, d);
      }
    shape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);  // its tree is built over them now
  }
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

TEST(SphereCast, AgainstATriangleMeshFindsFacesEdgesAndCornersFromEitherSide) {
  btTriangleMesh triangles;
  triangles.addTriangle({0, 0, 0}, {0, 0, 2}, {2, 0, 0});  // a right triangle lying flat at y = 0
  btBvhTriangleMeshShape shape(&triangles, true);
  btTransform pose = at({0, 0, 0});
  const float corner = std::sqrt(0.5f);
  const SweepCase cases[] = {
      {"straight down onto the face", {0.5f, 3, 0.5f}, {0, -1, 0}, 5, true, 3 - kRadius, {0, 1, 0}},
      {"straight up onto its underside", {0.5f, -3, 0.5f}, {0, 1, 0}, 5, true, 3 - kRadius, {0, -1, 0}},
      {"too short to reach it", {0.5f, 3, 0.5f}, {0, -1, 0}, 2.5f, false, 0, {}},
      {"beside it", {-0.5f, 3, 0.5f}, {0, -1, 0}, 5, false, 0, {}},
      // 0.2 beyond the edge x = 0: the sphere comes down on the edge, 0.3 from it.
      {"down past an edge onto it", {-0.2f, 3, 0.5f}, {0, -1, 0}, 5, true, 3 - std::sqrt(0.09f - 0.04f), {-0.2f, std::sqrt(0.05f), 0}},
      {"sideways into the corner at the origin", {-3, 0, -3}, {corner, 0, corner}, 10, true, 3 / corner - kRadius, {-1, 0, -1}},
      {"touching the face, moving into it", {0.5f, 0.2f, 0.5f}, {0, -1, 0}, 1, true, 0, {0, 1, 0}},
      {"touching the face, moving off it", {0.5f, 0.2f, 0.5f}, {0, 1, 0}, 1, false, 0, {}},
  };
  expectSweeps(shape, pose, cases);
}

TEST(SphereCast, AgreesWithBulletsSweepOnARandomlyPlacedBumpyMesh) {
  std::mt19937 random(19);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  BumpyPatch patch;
  int hits = 0;
  for (int i = 0; i < 1500; ++i) {
    btQuaternion turn(btVector3(unit(random), unit(random), unit(random)).normalized(), unit(random) * 0.5f);
    btTransform pose = at({unit(random), unit(random), unit(random)}, turn);
    // From above the patch, towards a point on it: most hit, many at the ridges between triangles.
    btVector3 from = pose * btVector3(unit(random) * 3.0f, 2.0f + unit(random), unit(random) * 3.0f);
    btVector3 towards = pose * btVector3(unit(random) * 1.8f, 0.2f, unit(random) * 1.8f);
    btVector3 direction = (towards - from).normalized();
    float length = 6.0f, radius = 0.1f + 0.2f * (unit(random) + 1.0f);
    SphereCastHit hit;
    SphereCast exact = castSphere(*patch.shape, pose, from, direction, length, radius, hit);
    float fraction = 0;
    btVector3 normal;
    bool bullet = bulletSweep(*patch.shape, pose, from, from + direction * length, radius, fraction, normal);
    SCOPED_TRACE(i);
    if ((bullet && fraction == 0.0f) || (exact == SphereCast::Hit && hit.distance == 0.0f)) continue;
    if (!bullet) {
      if (exact == SphereCast::Hit) {
        EXPECT_LT(std::fabs(hit.normal.dot(direction)), 0.05f);  // a graze
      }
      continue;
    }
    float approach = std::max(0.05f, -hit.normal.dot(direction));
    if (exact == SphereCast::Miss || hit.distance > fraction * length + 1.5e-3f / approach) {
      // Bullet counts a pass within a millimetre of a ridge as a touch: a hair larger sphere meets it there.
      ASSERT_EQ(castSphere(*patch.shape, pose, from, direction, length, radius + 1.5e-3f, hit), SphereCast::Hit);
      EXPECT_LE(hit.distance, fraction * length + 1.5e-3f / approach);
      continue;
    }
    ++hits;
    EXPECT_GE(hit.distance, fraction * length - 2e-4f / approach);
    EXPECT_LE(hit.distance, fraction * length + 1.5e-3f / approach);
    EXPECT_GT(hit.normal.dot(normal), 0.99f);
  }
  EXPECT_GT(hits, 1000);
}


// The triangles a walk hands out, by index.
struct TriangleRecord : btTriangleCallback {
  void processTriangle(btVector3*, int, int index) override { indices.push_back(index); }
  std::vector<int> indices;
};

// Whether the segment from..to passes within `reach` of the box low..high, worked in double.
bool passesWithin(const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high, double reach) {
  double enter = 0.0, leave = 1.0;
  for (int i = 0; i < 3; ++i) {
    double o = from[i], d = static_cast<double>(to[i]) - o;
    double lo = low[i] - reach, hi = high[i] + reach;
    if (std::fabs(d) < 1e-12) {
      if (o < lo || o > hi) return false;
      continue;
    }
    double t1 = (lo - o) / d, t2 = (hi - o) / d;
    enter = std::max(enter, std::min(t1, t2));
    leave = std::min(leave, std::max(t1, t2));
  }
  return enter <= leave;
}

// Over the biggest terrain of the game, sweeps of every length and way: the tree walk hands out every triangle
// Bullet's own sweep of the tree does, in the same order, and any other it hands out lies beyond the sphere's reach.
TEST(SphereCast, TreeWalkHandsOutBulletsTrianglesInItsOrderAndOnlyUntouchableOthers) {
  std::optional<MeshArrays> terrain = readPlainMeshText(
      readBytes(std::filesystem::path(AIRTIME_ASSET_DIR) / "meshes" / "piece_terrain_hill_country.mesh.json"));
  ASSERT_TRUE(terrain.has_value());
  auto shape = std::dynamic_pointer_cast<btBvhTriangleMeshShape>(
      meshShape(terrain->vertices, terrain->triangles, false, {1, 1, 1}));
  ASSERT_NE(shape, nullptr);
  auto corner = [&](int triangle, int k) {
    return toBt(terrain->vertices[static_cast<std::size_t>(terrain->triangles[static_cast<std::size_t>(3 * triangle + k)])]);
  };
  int count = static_cast<int>(terrain->triangles.size() / 3);
  std::mt19937 random(20);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::size_t handed = 0, extra = 0;
  for (int i = 0; i < 3000; ++i) {
    int near = std::uniform_int_distribution<int>(0, count - 1)(random);
    btVector3 from = (corner(near, 0) + corner(near, 1) + corner(near, 2)) / 3.0f +
                     btVector3(unit(random), 1.0f + unit(random), unit(random)) * 2.0f;
    btVector3 direction = btVector3(unit(random), unit(random) - 0.5f, unit(random)).normalized();
    btVector3 to = from + direction * (0.05f + 4.0f * (unit(random) + 1.0f));
    float radius = 0.2f + 0.2f * (unit(random) + 1.0f);
    SCOPED_TRACE(i);
    TriangleRecord bullet, walk;
    btVector3 reach(radius, radius, radius);
    shape->performConvexcast(&bullet, from, to, -reach, reach);
    ASSERT_TRUE(sweepTree(*shape, from, to, radius, walk));
    auto untouchable = [&](int other) {
      btVector3 low = corner(other, 0), high = low;
      for (int k = 1; k < 3; ++k) {
        low.setMin(corner(other, k));
        high.setMax(corner(other, k));
      }
      EXPECT_FALSE(passesWithin(from, to, low, high, radius)) << "triangle " << other << " is within reach";
      ++extra;
    };
    auto next = walk.indices.begin();
    for (int index : bullet.indices) {
      auto at = std::find(next, walk.indices.end(), index);
      ASSERT_NE(at, walk.indices.end()) << "triangle " << index << " missing or out of order";
      std::for_each(next, at, untouchable);
      next = at + 1;
    }
    std::for_each(next, walk.indices.end(), untouchable);
    handed += bullet.indices.size();
  }
  EXPECT_GT(handed, 3000u);
  EXPECT_LT(extra, handed);
}

}  // namespace
}  // namespace airtime
