// The projector's quad on the surface under it: in the surface's plane, facing out of it, as big as the
// projector says, and nothing beyond its reach.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/effect_quads.h"
#include "platform/physics.h"
#include "platform/quaternion.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

class ProjectedQuad : public EngineTest {
 protected:
  // A slab whose top face passes through the origin, tilted about x.
  void slope(float degrees) {
    Node& node = world().createNode("Slope");
    node.setRotation(euler({degrees, 0, 0}));
    node.setPosition(node.up() * -0.5f);
    node.addComponent<BoxCollider>().setSize({40, 1, 40});
  }
  Projector& projector(float height) {
    Node& node = world().createNode("Shadow");
    node.setPositionAndRotation({0, height, 0}, look(Vector3::down(), Vector3::forward()));
    return node.addComponent<Projector>();
  }
};

TEST_F(ProjectedQuad, LiesOnTheSurfaceHitWithTheProjectorsSize) {
  struct Case {
    float tilt;  // degrees about x
    float aspectRatio;
    float orthographicSize;
  };
  const Case cases[] = {{0, 1, 1}, {0, 2, 0.5f}, {30, 1, 1}, {-20, 0.7f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << ", aspect " << c.aspectRatio);
    engine_.reset();
    slope(c.tilt);
    Projector& p = projector(3);
    p.aspectRatio = c.aspectRatio;
    p.orthographicSize = c.orthographicSize;
    std::optional<VertexData> quad = projectedQuad(p, world().physics(), Color::white());
    ASSERT_TRUE(quad.has_value());
    ASSERT_EQ(quad->vertices.size(), 4u);
    Vector3 normal = world().findByName("Slope")->up();
    for (const Vertex& v : quad->vertices) {
      EXPECT_NEAR(dot(v.position, normal), 0.02f, 1e-3f);  // just off the surface
      EXPECT_NEAR(dot(v.normal, normal), 1.0f, 1e-4f);
    }
    const auto& q = quad->vertices;
    float width = (q[3].position - q[0].position).magnitude();
    float height = (q[1].position - q[0].position).magnitude();
    EXPECT_NEAR(width, 2 * c.orthographicSize * c.aspectRatio, 1e-3f);
    EXPECT_NEAR(height, 2 * c.orthographicSize, 1e-3f);
    EXPECT_GT(dot(q[3].position - q[0].position, Vector3::right()), 0.0f);  // not mirrored
  }
}

TEST_F(ProjectedQuad, NothingBeyondTheFarClipPlaneOrBeforeTheNearOne) {
  slope(0);
  Projector& p = projector(3);
  p.farClipPlane = 2.5f;
  EXPECT_FALSE(projectedQuad(p, world().physics(), Color::white()).has_value());
  p.farClipPlane = 10;
  p.nearClipPlane = 3.5f;  // starts under the surface
  EXPECT_FALSE(projectedQuad(p, world().physics(), Color::white()).has_value());
  p.nearClipPlane = 0.1f;
  EXPECT_TRUE(projectedQuad(p, world().physics(), Color::white()).has_value());
}

}  // namespace
}  // namespace airtime
