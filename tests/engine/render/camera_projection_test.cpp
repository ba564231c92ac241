// Camera projections between world, viewport and screen points, with no window.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// The tests build cameras in the fixture's world and only do projection arithmetic. The pixel
// values they expect rely on a 1280 by 720 picture.
class CameraProjectionTest : public EngineTest {
 protected:
  // Each call adds another node, so cameras from earlier calls stay in the world beside the new
  // one.
  Camera& makeCamera(Vector3 position, Vector3 eulerDegrees, bool ortho = false) {
    Node& node = world().createNode("Camera");
    node.setPosition(position);
    node.setEulerAngles(eulerDegrees);
    Camera& camera = node.addComponent<Camera>();
    camera.orthographic = ortho;
    return camera;
  }
};

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraProjectionTest, DefaultsAreSixtyDegreesNearPointThreeFarAThousand) {
  Camera& camera = makeCamera({}, {});
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.3f);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 1000.0f);
  EXPECT_TRUE(camera.enabled());
  EXPECT_FALSE(camera.orthographic);
}

TEST_F(CameraProjectionTest, PointAheadLandsInTheMiddleAtItsDistance) {
  // A yaw of 90 degrees turns the view from +z to +x, so x = 11 lies 11 - 1 = 10 units ahead, and
  // that depth comes back as z.
  Camera& camera = makeCamera({1, 2, 3}, {0, 90, 0});  // looking along +x
  expectNear(camera.worldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10.0f}, 1e-5f);
  expectNear(camera.worldToScreenPoint({11, 2, 3}), {640.0f, 360.0f, 10.0f}, 1e-3f);
}

TEST_F(CameraProjectionTest, TopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
  Camera& camera = makeCamera({}, {});
  // Half of the 60 degree field is 30 degrees, so at depth 10 the top edge is 10 * tan(30°), about
  // 5.77 units up; the side edge is 16/9 of that, about 10.26.
  float up = 10.0f * std::tan(30.0f * kDeg2Rad);
  expectNear(camera.worldToViewportPoint({0, up, 10}), {0.5f, 1.0f, 10.0f}, 1e-5f);
  // Right is x, and the view is wider than high by the picture's aspect.
  expectNear(camera.worldToViewportPoint({up * 16.0f / 9.0f, 0, 10}), {1.0f, 0.5f, 10.0f}, 1e-5f);
}

struct RoundTripCase {
  Vector3 position;
  Vector3 euler;
  bool ortho;
  Vector3 world;
};

TEST_F(CameraProjectionTest, WorldViewportScreenRoundTrips) {
  // The cases cover plain pitch, all three angles together, an orthographic view and a camera
  // looking almost straight down.
  const RoundTripCase cases[] = {
      // camera position   camera angles     ortho  world point
      {{0, 10, -12},       {20, 0, 0},       false, {0.5f, 1.2f, 3.0f}},
      {{5, -3, 8},         {-35, 140, 10},   false, {-20.0f, 4.0f, -30.0f}},
      {{0, 0, 0},          {0, 0, 0},        true,  {2.0f, -1.0f, 7.0f}},
      {{100, 50, 20},      {89, 270, 0},     false, {90.0f, 1.0f, 25.0f}},
  };
  for (const RoundTripCase& c : cases) {
    Camera& camera = makeCamera(c.position, c.euler, c.ortho);
    Vector3 viewport = camera.worldToViewportPoint(c.world);
    // The way back needs the depth kept in viewport.z, since x and y alone fix only a line of
    // sight.
    expectNear(camera.viewportToWorldPoint(viewport), c.world, 1e-3f);
    Vector3 screen = camera.worldToScreenPoint(c.world);
    expectNear(screen, {viewport.x * 1280.0f, viewport.y * 720.0f, viewport.z}, 1e-2f);
    expectNear(camera.screenToWorldPoint(screen), c.world, 1e-3f);
  }
}

TEST_F(CameraProjectionTest, ScreenRayPassesThroughThePointSeenThere) {
  Camera& camera = makeCamera({3, 4, -5}, {15, 30, 0});
  Vector3 target{6.0f, 1.0f, 9.0f};
  Ray ray = camera.screenPointToRay(camera.worldToScreenPoint(target));
  EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
  // With a direction of unit length, this dot product is the distance along the ray to the point
  // nearest the target, so getPoint(along) equals the target only if the ray passes through it.
  float along = dot(target - ray.origin, ray.direction);
  EXPECT_GT(along, 0.0f);
  expectNear(ray.getPoint(along), target, 1e-3f);
  // It starts on the near plane.
  EXPECT_NEAR(camera.worldToCameraPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
}

TEST_F(CameraProjectionTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(world()), nullptr);
  Camera& first = makeCamera({}, {});
  Camera& second = makeCamera({}, {});
  // Neither camera is tagged yet, so the one made first wins.
  EXPECT_EQ(Camera::main(world()), &first);
  second.node().setTag("MainCamera");
  EXPECT_EQ(Camera::main(world()), &second);
  // The tag counts only while its camera is enabled, so the choice falls back to the untagged one.
  second.setEnabled(false);
  EXPECT_EQ(Camera::main(world()), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(world()), nullptr);
}

}  // namespace
}  // namespace airtime
