// Collider shapes: meshes for scenery and convex bodies, and a capsule resized while the game runs.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_state.h"

namespace airtime {
namespace {

class Colliders : public PhysicsTest {};

TEST_F(Colliders, TriangleMeshScenerySupportsBodiesAndIsHitFromAboveOnly) {
  Node& floor = world().createNode("Mesh Floor");
  auto& mesh = floor.addComponent<MeshCollider>();
  // A 20 m square at y = 0 whose faces look up.
  mesh.setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  RigidBody& b = ball({0, 2, 0});
  runSeconds(2.0);
  EXPECT_NEAR(b.node().position().y, 0.5f, 0.02f);

  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({3, 5, 3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_FALSE(physics().raycast({3, -5, 3}, {0, 1, 0}, hit, 10.0f));  // from below: the back of the faces
}

TEST_F(Colliders, MeshColliderTakesTheTrianglesOfTheMeshAssetItNames) {
  // A 20 m square tilted up by 2 m towards +z, as a scene file names it, and a ball dropped on its middle.
  writeAsset("meshes/slope.mesh.json",
             R"({"vertices": [[-10, 0, -10], [10, 0, -10], [10, 2, 10], [-10, 2, 10]], "triangles": [0, 2, 1, 0, 3, 2]})");
  writeAsset("build.json", R"({"scenes": [{"name": "Slope", "file": "scenes/slope.json"}]})");
  writeAsset("scenes/slope.json", R"({"scene": "Slope", "nodes": [
    {"name": "Slope", "components": [{"type": "MeshCollider", "mesh": "@meshes/slope.mesh.json"}]}]})");
  engine().scenes().load("Slope");
  runFrames(1);
  Node* slope = world().findByName("Slope");
  ASSERT_NE(slope, nullptr);
  auto* collider = slope->getComponent<MeshCollider>();
  ASSERT_NE(collider->sharedMesh(), nullptr);
  EXPECT_EQ(collider->vertices().size(), 4u);
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 10, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, collider);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);  // three quarters of the way up the slope
  EXPECT_GT(hit.normal.y, 0.99f * std::cos(std::atan(0.1f)));
}

// Pieces that name the same mesh at the same scale share one triangle tree; another scale, or the mesh changed,
// makes a tree of its own, and each piece is met where it stands.
TEST_F(Colliders, PiecesOfOneMeshAtOneScaleShareTheirShape) {
  writeAsset("meshes/slope.mesh.json",
             R"({"vertices": [[-10, 0, -10], [10, 0, -10], [10, 2, 10], [-10, 2, 10]], "triangles": [0, 2, 1, 0, 3, 2]})");
  writeAsset("build.json", R"({"scenes": [{"name": "Slopes", "file": "scenes/slopes.json"}]})");
  writeAsset("scenes/slopes.json", R"({"scene": "Slopes", "nodes": [
    {"name": "A", "components": [{"type": "MeshCollider", "mesh": "@meshes/slope.mesh.json"}]},
    {"name": "B", "position": [50, 0, 0], "components": [{"type": "MeshCollider", "mesh": "@meshes/slope.mesh.json"}]},
    {"name": "C", "position": [100, 0, 0], "scale": [1, 2, 1],
     "components": [{"type": "MeshCollider", "mesh": "@meshes/slope.mesh.json"}]}]})");
  engine().scenes().load("Slopes");
  runFrames(2);
  auto shapeOf = [&](const char* name) { return world().findByName(name)->getComponent<MeshCollider>()->state().shape.get(); };
  ASSERT_NE(shapeOf("A"), nullptr);
  EXPECT_EQ(shapeOf("A"), shapeOf("B"));
  EXPECT_NE(shapeOf("A"), shapeOf("C"));
  for (auto [x, height] : {std::pair{0.0f, 1.5f}, std::pair{50.0f, 1.5f}, std::pair{100.0f, 3.0f}}) {
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({x, 10, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, height, 1e-3f) << x;
  }

  MeshCollider& b = *world().findByName("B")->getComponent<MeshCollider>();
  Mesh& mesh = *b.sharedMesh();
  std::vector<Vector3> raised = mesh.vertices();
  for (Vector3& v : raised) v.y += 1.0f;
  mesh.setVertices(raised);
  ASSERT_TRUE(mesh.setTriangles({0, 2, 1, 0, 3, 2}));
  b.setSharedMesh(&mesh);
  runFrames(1);
  EXPECT_NE(shapeOf("B"), shapeOf("A"));
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({50, 10, 5}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(Colliders, ConvexMeshBodyRestsOnItsHull) {
  ground();
  Node& n = world().createNode("Hull");
  n.setPosition({0, 3, 0});
  auto& hull = n.addComponent<MeshCollider>();
  hull.setConvex(true);
  // A 2 m cube's corners.
  std::vector<Vector3> corners;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) corners.push_back({x, y, z});
  hull.setMesh(corners, {});
  n.addComponent<RigidBody>().setMass(5.0f);
  runSeconds(2.5);
  EXPECT_NEAR(n.position().y, 1.0f, 0.02f);
}

TEST_F(Colliders, FindTheirBodyAgainWhenBodiesOrParentsChange) {
  Node& car = world().createNode("Car");
  Node& part = car.addChild("Part");
  auto& box = part.addComponent<BoxCollider>();
  EXPECT_EQ(box.attachedRigidBody(), nullptr);
  auto& carBody = car.addComponent<RigidBody>();
  EXPECT_EQ(box.attachedRigidBody(), &carBody);
  auto& own = part.addComponent<RigidBody>();
  EXPECT_EQ(box.attachedRigidBody(), &own);
  world().destroy(own);
  runSeconds(0.01);
  EXPECT_EQ(box.attachedRigidBody(), &carBody);

  Node& trailer = world().createNode("Trailer");
  auto& trailerBody = trailer.addComponent<RigidBody>();
  part.setParent(&trailer);
  EXPECT_EQ(box.attachedRigidBody(), &trailerBody);
  part.setParent(nullptr);
  EXPECT_EQ(box.attachedRigidBody(), nullptr);
}

TEST_F(Colliders, CapsuleResizedAtRunTimeStandsAtItsNewHeight) {
  ground();
  Node& n = world().createNode("Capsule");
  n.setPosition({0, 2, 0});
  auto& capsule = n.addComponent<CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(2.0f);
  RigidBody& body = n.addComponent<RigidBody>();
  body.setConstraints(kFreezeRotation);  // stays upright
  runSeconds(2.0);
  EXPECT_NEAR(n.position().y, 1.0f, 0.02f);
  capsule.setHeight(3.0f);
  runSeconds(2.0);
  EXPECT_NEAR(n.position().y, 1.5f, 0.02f);

  // Along x it lies down instead.
  capsule.setDirection(CapsuleCollider::Axis::X);
  runSeconds(2.0);
  EXPECT_NEAR(n.position().y, 0.3f, 0.02f);
}

}  // namespace
}  // namespace airtime
