// Drawing the Proving Ground with SDL's offscreen video driver: a real frame, with the car where the camera
// says it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/engine.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/screenshot.h"
#include "game_components.h"
#include "platform/render.h"
#include "platform/text_mesh.h"
#include "platform/world.h"
#include "support/files.h"

namespace airtime {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixelAt(const ShotResult& shot, Vector3 screen) {
  int x = static_cast<int>(screen.x);
  int y = shot.height - 1 - static_cast<int>(screen.y);  // screen points count from the bottom
  std::size_t at = (static_cast<std::size_t>(y) * shot.width + x) * 4;
  return {shot.rgba[at], shot.rgba[at + 1], shot.rgba[at + 2]};
}

// Each mesh renderer is drawn by one of the scene's cameras (the main camera leaves the display's layer to the
// HUD camera) when its box is in that camera's view: surely when the middle of its box is on the picture within
// the camera's clip planes, never when no camera draws its layer. Each text the display shows is drawn, and each
// camera that shows the sky draws its dome and the sun's disc.
struct ExpectedDrawCalls {
  int atLeast = 0;
  int atMost = 0;
};

ExpectedDrawCalls expectedDrawCalls(World& world) {
  ExpectedDrawCalls expected;
  for (Camera* camera : world.liveComponents<Camera>())
    if (camera->clearFlags == CameraClearFlags::Skybox) {
      expected.atLeast += 2;
      expected.atMost += 2;
    }
  for (TextMesh* text : world.liveComponents<TextMesh>())
    if (!text->text.empty()) {
      ++expected.atLeast;
      ++expected.atMost;
    }
  for (MeshRenderer* renderer : world.liveComponents<MeshRenderer>()) {
    const Node& node = renderer->node();
    if (node.getComponent<TextMesh>() != nullptr) continue;  // drawn as its text
    auto* filter = node.getComponent<MeshFilter>();
    Vector3 middle = filter != nullptr && filter->mesh() != nullptr
                         ? node.transformPoint((filter->mesh()->bounds().min + filter->mesh()->bounds().max) * 0.5f)
                         : node.transformPoint(renderer->center);
    bool drawn = false, seen = false;
    for (Camera* camera : world.liveComponents<Camera>()) {
      if (!camera->drawsLayer(node.layer())) continue;
      drawn = true;
      Vector3 p = camera->worldToScreenPoint(middle);
      seen = seen || (p.x >= 0 && p.x < static_cast<float>(camera->pixelWidth) && p.y >= 0 &&
                      p.y < static_cast<float>(camera->pixelHeight) && p.z > camera->nearClipPlane &&
                      p.z < camera->farClipPlane);
    }
    expected.atLeast += seen ? 1 : 0;
    expected.atMost += drawn ? 1 : 0;
  }
  return expected;
}

class ProvingGroundRender : public testing::Test {
 protected:
  ProvingGroundRender() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine_ = std::make_unique<Engine>(EngineOptions{AIRTIME_ASSET_DIR, data_.path() / "settings.json"});
    registerGameComponents(engine_->registry());
  }
  TempDir data_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(ProvingGroundRender, FrameIsNotBlankAndDrawsEveryMeshRenderer) {
  ShotResult shot = takeShot(*engine_, {"Proving Ground", 1.0, 60.0, 320, 180, {}});
  ASSERT_TRUE(shot.ok) << shot.error;
  ASSERT_EQ(shot.rgba.size(), 320u * 180u * 4u);
  // A draw call for each live mesh renderer in view (the scenery ahead, the car's body, lamps and wheels, the
  // display's meters), each text the display shows, and the sky's dome and sun; none for the scenery behind.
  ExpectedDrawCalls expected = expectedDrawCalls(engine_->world());
  EXPECT_GE(shot.drawCalls, expected.atLeast);
  EXPECT_LT(shot.drawCalls, expected.atMost) << "scenery out of view is left out";
  std::set<int> colours;
  for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
    colours.insert((shot.rgba[i] << 16) | (shot.rgba[i + 1] << 8) | shot.rgba[i + 2]);
  EXPECT_GT(colours.size(), 8u);
}

TEST_F(ProvingGroundRender, CarIsDrawnWhereTheMainCameraProjectsIt) {
  ShotResult shot = takeShot(*engine_, {"Proving Ground", 1.0, 60.0, 1280, 720, {}});
  ASSERT_TRUE(shot.ok) << shot.error;
  Camera* camera = Camera::main(engine_->world());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->node().tag(), "MainCamera");
  Node* car = engine_->world().findByName("RWD Car");
  ASSERT_NE(car, nullptr);
  // The car's middle is seen as its red paint, its white racing stripes or its dark glass, which stand over
  // it in this view.
  Vector3 screen = camera->worldToScreenPoint(car->transformPoint({0.0f, 0.7f, 0.0f}));
  ASSERT_GT(screen.z, 0.0f);
  ASSERT_GE(screen.x, 0.0f);
  ASSERT_LT(screen.x, 1280.0f);
  ASSERT_GE(screen.y, 0.0f);
  ASSERT_LT(screen.y, 720.0f);
  Rgb p = pixelAt(shot, screen);
  bool red = p.r > 120 && p.g < 60 && p.b < 60;
  bool white = p.r > 110 && std::abs(p.r - p.g) < 30 && std::abs(p.g - p.b) < 30;
  bool glass = p.r < 90 && p.g < 100 && p.b < 120 && p.b > p.r + 15;
  EXPECT_TRUE(red || white || glass) << "at " << screen.x << ", " << screen.y << ": " << p.r << " " << p.g << " " << p.b;
  // Eight metres to the car's side, on the ground, the picture shows the green ground.
  Vector3 beside = camera->worldToScreenPoint(car->transformPoint({8.0f, 0.0f, 0.0f}));
  Rgb ground = pixelAt(shot, beside);
  EXPECT_GT(ground.g, ground.r + 20) << "at " << beside.x << ", " << beside.y;
  EXPECT_GT(ground.g, ground.b + 20);
}

TEST_F(ProvingGroundRender, ShotCameraPoseDrawsTheSceneFromThere) {
  // Straight down from 40 m over the car, which has come to rest on its wheels near the origin.
  ShotOptions options{"Proving Ground", 1.0, 60.0, 320, 180, {}};
  options.camera = ShotCamera{{0, 40, 0}, 0, 90};
  ShotResult shot = takeShot(*engine_, options);
  ASSERT_TRUE(shot.ok) << shot.error;
  Camera* camera = Camera::main(engine_->world());
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->node().position().y, 40.0f, 1e-4f);
  EXPECT_NEAR(camera->node().forward().y, -1.0f, 1e-4f);
  Node* car = engine_->world().findByName("RWD Car");
  ASSERT_NE(car, nullptr);
  Rgb p = pixelAt(shot, camera->worldToScreenPoint(car->transformPoint({0.0f, 1.1f, -0.3f})));  // the cabin's roof
  Rgb ground = pixelAt(shot, camera->worldToScreenPoint(car->transformPoint({8.0f, 0.0f, 0.0f})));
  EXPECT_TRUE(p.r > 150 && p.g > 150 && p.b > 150) << p.r << " " << p.g << " " << p.b;
  EXPECT_GT(ground.g, ground.b) << "grass beside it";
}

TEST_F(ProvingGroundRender, SameShadersDrawWithOpenGlEsThree) {
  ShotOptions options{"Proving Ground", 1.0, 60.0, 320, 180, {}};
  options.gles = true;
  ShotResult shot = takeShot(*engine_, options);
  ASSERT_TRUE(shot.ok) << shot.error;
  ExpectedDrawCalls expected = expectedDrawCalls(engine_->world());
  EXPECT_GE(shot.drawCalls, expected.atLeast);
  EXPECT_LT(shot.drawCalls, expected.atMost);
  std::set<int> colours;
  for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
    colours.insert((shot.rgba[i] << 16) | (shot.rgba[i + 1] << 8) | shot.rgba[i + 2]);
  EXPECT_GT(colours.size(), 8u);
}

TEST(PrimitiveMesh, EveryShapeFitsTheUnitBoxWithUnitNormals) {
  for (int kind = 0; kind <= static_cast<int>(PrimitiveKind::Plane); ++kind)
    for (int axis = 0; axis <= static_cast<int>(PrimitiveAxis::Z); ++axis) {
      MeshData mesh = buildPrimitive(static_cast<PrimitiveKind>(kind), static_cast<PrimitiveAxis>(axis));
      ASSERT_FALSE(mesh.indices.empty()) << kPrimitiveKindNames[kind];
      ASSERT_EQ(mesh.indices.size() % 3, 0u);
      Vector3 lo{1, 1, 1}, hi{-1, -1, -1};
      for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
        const float* f = &mesh.vertices[v * 6];
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min(lo[i], f[i]);
          hi[i] = std::max(hi[i], f[i]);
        }
        EXPECT_NEAR(Vector3(f[3], f[4], f[5]).magnitude(), 1.0f, 1e-4f) << kPrimitiveKindNames[kind];
      }
      for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertexCount());
      for (int i = 0; i < 3; ++i) {
        bool flat = kind == static_cast<int>(PrimitiveKind::Plane) && i == 1;
        EXPECT_NEAR(lo[i], flat ? 0.0f : -0.5f, 1e-4f) << kPrimitiveKindNames[kind] << " axis " << i;
        EXPECT_NEAR(hi[i], flat ? 0.0f : 0.5f, 1e-4f) << kPrimitiveKindNames[kind] << " axis " << i;
      }
    }
}

}  // namespace
}  // namespace airtime
