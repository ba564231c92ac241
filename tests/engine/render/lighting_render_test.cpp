// The scene's light, fog, sky and water, drawn offscreen and read back at the pixels where the camera sees
// them: the sun lights faces by its angle, fog fades into the sky's colour with distance, the sky fills what
// nothing covers, water lets the ground show through and moves, textures repeat by their material's tiling,
// and quality level 0 drops the sky's gradient, the water's waves and texture sampling but keeps the fog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/shader_programs.h"
#include "engine/render/shaders.h"
#include "platform/environment.h"
#include "platform/mesh.h"
#include "platform/quaternion.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

constexpr int kShotWidth = 160, kShotHeight = 120;
constexpr int kBestQuality = kQualityLevels - 1;
constexpr Color kZenith{0.1f, 0.2f, 0.9f}, kHorizon{0.8f, 0.7f, 0.6f}, kSkyGround{0.3f, 0.3f, 0.3f};

struct LitPixel {
  int r, g, b;
};

// Pixel channels against a colour's, within a few steps of rounding and interpolation.
void expectPixel(LitPixel p, Color c, int tolerance = 6) {
  EXPECT_NEAR(p.r, 255 * c.r, tolerance);
  EXPECT_NEAR(p.g, 255 * c.g, tolerance);
  EXPECT_NEAR(p.b, 255 * c.b, tolerance);
}

int distanceBetween(LitPixel p, Color c) {
  return std::abs(p.r - static_cast<int>(255 * c.r)) + std::abs(p.g - static_cast<int>(255 * c.g)) +
         std::abs(p.b - static_cast<int>(255 * c.b));
}

std::shared_ptr<Material> material(Color color, BlendMode mode = BlendMode::Opaque, bool unlit = false) {
  auto m = std::make_shared<Material>();
  m->setColor(color);
  m->blendMode = mode;
  if (unlit) m->setFloat("_Unlit", 1);
  return m;
}

class LightingRender : public EngineTest {
 protected:
  LightingRender() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  void reset(int quality = kBestQuality) {
    engine_.reset();
    renderer_.reset();
    engine().graphics().setQualityLevel(quality);
  }

  Renderer& renderer() {
    if (!renderer_) {
      renderer_ = std::make_unique<Renderer>(world(), RendererOptions{kShotWidth, kShotHeight, "Airtime", false, true});
      EXPECT_TRUE(renderer_->ok()) << renderer_->error();
    }
    return *renderer_;
  }

  // The sun `elevation` degrees above the horizon, shining towards +z (so standing in the -z half of the sky)
  // unless turned by `yaw`; fog far away unless set.
  Environment& environment(float elevation, float yaw = 0.0f) {
    Node& sun = world().createNode("Sun");
    sun.setRotation(euler(elevation, yaw, 0));
    Environment& e = sun.addComponent<Environment>();
    e.sunColor = {0.8f, 0.8f, 0.8f};
    e.ambientSky = {0.2f, 0.2f, 0.2f};
    e.ambientGround = {0.1f, 0.1f, 0.1f};
    e.skyZenith = kZenith;
    e.skyHorizon = kHorizon;
    e.skyGround = kSkyGround;
    e.fogStart = 5000;
    e.fogEnd = 6000;
    return e;
  }

  // An orthographic camera 10 m above (or below) the origin looking down (or up), 10 m of world tall.
  Camera& verticalCamera(bool lookingDown = true) {
    Node& node = world().createNode("Vertical Camera");
    node.setPositionAndRotation({0, lookingDown ? 10.0f : -10.0f, 0},
                                look(lookingDown ? Vector3::down() : Vector3::up(), Vector3::forward()));
    Camera& camera = node.addComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera_ = &camera;
    return camera;
  }

  // A perspective camera at the origin looking along +z (60° tall), far plane 1 km away.
  Camera& forwardCamera(CameraClearFlags clear) {
    Node& node = world().createNode("Forward Camera");
    Camera& camera = node.addComponent<Camera>();
    camera.clearFlags = clear;
    camera.backgroundColor = {0.0f, 0.5f, 0.0f, 1.0f};
    camera_ = &camera;
    return camera;
  }

  Node& box(Vector3 position, Vector3 size, std::shared_ptr<Material> surface) {
    Node& node = world().createNode("Box");
    node.setPosition(position);
    auto& renderer = node.addComponent<MeshRenderer>();
    renderer.size = size;
    renderer.setMaterial(std::move(surface));
    return node;
  }

  void draw() {
    renderer().render();
    pixels_ = renderer().readPixels();
  }

  LitPixel screenPixel(int x, int y) const {  // y from the bottom
    std::size_t at = (static_cast<std::size_t>(kShotHeight - 1 - y) * kShotWidth + x) * 4;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }
  LitPixel at(Vector3 world) const {
    Vector3 s = camera_->worldToScreenPoint(world);
    return screenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<Renderer> renderer_;
  Camera* camera_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(LightingRender, SunLightsAFaceByItsAngleAndTheHemisphereByWhichWayTheFaceLooks) {
  struct Case {
    const char* name;
    float sunElevation;
    bool topFace;  // else the bottom face, seen from below
    float grey;    // ambient of the side the face looks to, plus the sun times the cosine of its angle
  };
  const Case cases[] = {
      {"top face, sun overhead", 90, true, 0.2f + 0.8f},
      {"top face, sun 30 degrees up", 30, true, 0.2f + 0.8f * 0.5f},
      {"top face, sun 10 degrees below the horizon", -10, true, 0.2f},
      {"bottom face, sun overhead", 90, false, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    environment(c.sunElevation);
    verticalCamera(c.topFace);
    box({0, 0, 0}, {20, 1, 20}, material(Color::white()));
    draw();
    expectPixel(at({0, 0, 0}), {c.grey, c.grey, c.grey});
  }
}

TEST_F(LightingRender, FogFadesLitSurfacesIntoTheSkysHorizonOrTheBackgroundWithDistance) {
  struct Case {
    const char* name;
    float distance;  // metres to the black wall in front
    CameraClearFlags clear;
    int quality;
    float fog;  // share of the fog's colour
  };
  // Fog from 40 m to 120 m.
  const Case cases[] = {
      {"nearer than the fog", 20, CameraClearFlags::Skybox, kBestQuality, 0.0f},
      {"a quarter in", 60, CameraClearFlags::Skybox, kBestQuality, 0.25f},
      {"three quarters in", 100, CameraClearFlags::Skybox, kBestQuality, 0.75f},
      {"past its end", 140, CameraClearFlags::Skybox, kBestQuality, 1.0f},
      {"under a background colour", 100, CameraClearFlags::SolidColor, kBestQuality, 0.75f},
      {"at quality 0", 100, CameraClearFlags::Skybox, 0, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset(c.quality);
    Environment& e = environment(30);  // behind the camera: no sun glow ahead
    e.fogStart = 40;
    e.fogEnd = 120;
    Camera& camera = forwardCamera(c.clear);
    box({0, 0, c.distance + 0.5f}, {200, 200, 1}, material(Color::black()));
    draw();
    Color fogColor = c.clear == CameraClearFlags::Skybox ? kHorizon : camera.backgroundColor;
    expectPixel(screenPixel(kShotWidth / 2, kShotHeight / 2), fogColor * c.fog);
  }
}

TEST_F(LightingRender, SkyFillsWhatNothingCoversWithItsGradientAndTheSun) {
  Color red{1, 0, 0};
  auto scene = [&](int quality, float sunElevation, float sunYaw) {
    reset(quality);
    environment(sunElevation, sunYaw);
    forwardCamera(CameraClearFlags::Skybox);
    box({0, 0, 50}, {10, 10, 1}, material(red, BlendMode::Opaque, true));
    draw();
  };
  scene(kBestQuality, 30, 0);  // the sun behind the camera
  expectPixel(screenPixel(kShotWidth / 2, kShotHeight / 2), red, 2);  // the box, in front of the sky
  LitPixel horizon = screenPixel(5, kShotHeight / 2), top = screenPixel(5, kShotHeight - 1), below = screenPixel(5, 0);
  expectPixel(horizon, kHorizon, 6);
  EXPECT_LT(distanceBetween(top, kZenith), distanceBetween(top, kHorizon)) << "30 degrees up: mostly the zenith";
  EXPECT_LT(distanceBetween(below, kSkyGround), distanceBetween(below, kHorizon)) << "30 degrees down";

  scene(kBestQuality, 10, 180);  // the sun ahead, 10 degrees up, over the box
  expectPixel(at(euler(-10, 0, 0) * Vector3::forward() * 500.0f), {1.0f, 0.98f, 0.9f}, 6);

  // At quality 0 the sky is its horizon colour all over; the box is drawn as before.
  scene(0, 30, 0);
  expectPixel(screenPixel(kShotWidth / 2, kShotHeight / 2), red, 2);
  for (int y : {0, kShotHeight / 2, kShotHeight - 1}) expectPixel(screenPixel(5, y), kHorizon, 2);
}

TEST_F(LightingRender, WaterLetsTheGroundShowThroughAndItsSurfaceMovesExceptAtQualityZero) {
  for (int quality : {kBestQuality, 0}) {
    SCOPED_TRACE(quality);
    reset(quality);
    environment(30);
    verticalCamera();
    box({0, -0.5f, 0}, {20, 1, 20}, material({1, 0, 0}, BlendMode::Opaque, true));
    auto water = material({0.1f, 0.3f, 1.0f, 0.5f}, BlendMode::Transparent);
    water->shader = MaterialShader::Water;
    Node& surface = world().createNode("Water Surface");
    surface.setPosition({0, 1, 0});
    auto& plane = surface.addComponent<MeshRenderer>();
    plane.primitive = PrimitiveKind::Plane;
    plane.size = {8, 0, 8};
    plane.setMaterial(water);
    draw();
    LitPixel middle = at({0, 1, 0});
    EXPECT_GT(middle.r, 70) << "the red ground shows through";
    EXPECT_LT(middle.r, 200) << "tinted by the water";
    EXPECT_GT(middle.b, 60) << "blue water over it";
    expectPixel(at({6, 0, 0}), {1, 0, 0}, 2);  // beside the water

    std::vector<LitPixel> before;
    for (float x = -3.5f; x <= 3.5f; x += 0.5f) before.push_back(at({x, 1, 0.3f * x}));
    runFrames(45);  // three quarters of a second of game time
    draw();
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      float x = -3.5f + 0.5f * static_cast<float>(i);
      LitPixel now = at({x, 1, 0.3f * x});
      int d = std::abs(now.r - before[i].r) + std::abs(now.g - before[i].g) + std::abs(now.b - before[i].b);
      changed += d > 3;
    }
    if (quality > 0)
      EXPECT_GT(changed, 3) << "the ripples run across the surface";
    else
      EXPECT_EQ(changed, 0) << "a plain surface stands still";
  }
}

TEST_F(LightingRender, TilingRepeatsTheTextureOverMeshUvAndOverAPrimitivesMetres) {
  struct Case {
    const char* name;
    bool primitive;  // an 8 m plane, else a mesh quad with uv 0..1 across its 8 m
    Vector2 scale, offset;
    int quality;
    const char* pattern;  // at x = -3, -1, 1, 3: B black, W white, G the texture's grey average
  };
  const Case cases[] = {
      {"mesh uv as they are", false, {1, 1}, {0, 0}, kBestQuality, "BBWW"},
      {"mesh uv twice over", false, {2, 1}, {0, 0}, kBestQuality, "BWBW"},
      {"mesh uv shifted by half", false, {1, 1}, {0.5f, 0}, kBestQuality, "WWBB"},
      {"primitive, once every 8 m", true, {0.125f, 0.125f}, {0, 0}, kBestQuality, "WWBB"},
      {"primitive, once every 4 m", true, {0.25f, 0.25f}, {0, 0}, kBestQuality, "BWBW"},
      {"quality 0: the average", false, {2, 1}, {0, 0}, 0, "GGGG"},
  };
  // Eight texels in a row: four black, four white.
  std::vector<std::uint8_t> texels;
  for (int i = 0; i < 8; ++i) texels.insert(texels.end(), {static_cast<std::uint8_t>(i < 4 ? 0 : 255),
                                                           static_cast<std::uint8_t>(i < 4 ? 0 : 255),
                                                           static_cast<std::uint8_t>(i < 4 ? 0 : 255), 255});
  auto texture = std::make_shared<Texture>("", 8, 1, texels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset(c.quality);
    verticalCamera();
    auto surface = material(Color::white(), BlendMode::Opaque, true);
    surface->setMainTexture(texture.get());
    surface->textureScale = c.scale;
    surface->textureOffset = c.offset;
    Node& node = world().createNode("Textured");
    auto& renderer = node.addComponent<MeshRenderer>();
    renderer.setMaterial(surface);
    if (c.primitive) {
      renderer.primitive = PrimitiveKind::Plane;
      renderer.size = {8, 0, 8};
    } else {
      Mesh& mesh = node.addComponent<MeshFilter>().createMesh();
      mesh.setVertices({{-4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {4, 0, -4}});
      ASSERT_TRUE(mesh.setTriangles({0, 1, 2, 0, 2, 3}));
      ASSERT_TRUE(mesh.setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    }
    draw();
    const float xs[] = {-3, -1, 1, 3};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(xs[i]);
      float grey = c.pattern[i] == 'B' ? 0.0f : c.pattern[i] == 'W' ? 1.0f : 0.5f;
      expectPixel(at({xs[i], 0, 0.5f}), {grey, grey, grey}, 8);
    }
  }
}

TEST_F(LightingRender, EveryMixOfTheSurfaceShadersFeaturesBuildsInOpenGlAndOpenGlEs) {
  for (bool gles : {false, true}) {
    SCOPED_TRACE(gles ? "OpenGL ES 3.0" : "OpenGL 3.3");
    renderer_.reset();
    renderer_ =
        std::make_unique<Renderer>(world(), RendererOptions{kShotWidth, kShotHeight, "Airtime", false, true, gles});
    ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    renderer_->makeCurrent();
    ShaderPrograms programs(gles ? shaders::kEsPreamble : shaders::kDesktopPreamble);
    for (unsigned features = 0; features < kSurfaceFeatureCombinations; ++features)
      EXPECT_NE(programs.surface(features), nullptr) << features << ": " << programs.error();
    EXPECT_NE(programs.sky(), nullptr) << programs.error();
  }
}

}  // namespace
}  // namespace airtime
