// Scenes built in code and drawn offscreen from a camera looking straight down at an unlit ground: blending,
// cutout, cameras, particles, projectors, run-time meshes and text, each checked at the pixels where the
// camera projects them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/render/font_file.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "platform/mesh.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/projector.h"
#include "platform/quaternion.h"
#include "platform/storage.h"
#include "platform/text_mesh.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

constexpr int kWidth = 160, kHeight = 120;  // 12 pixels a metre in the top view
constexpr Color kRed{1, 0, 0, 1};
const Quaternion kLookingDown = look(Vector3::down(), Vector3::forward());

struct Pixel {
  int r, g, b;
  bool white() const { return r > 235 && g > 235 && b > 235; }
  bool red() const { return r > 200 && g < 40 && b < 40; }
  bool blue() const { return b > 200 && r < 40 && g < 40; }
};

std::shared_ptr<Material> unlit(Color color, BlendMode mode = BlendMode::Opaque) {
  auto material = std::make_shared<Material>();
  material->setColor(color);
  material->setFloat("_Unlit", 1);
  material->blendMode = mode;
  return material;
}

FontFile defaultFont() {
  std::string problem;
  std::optional<FontFile> font = readFontFile(kDefaultGuiFont, problem);
  EXPECT_TRUE(font) << problem;
  return font ? *font : FontFile{};
}

// A quad in the node's ground plane from (x0, z0) to (x1, z1), uv 0..1 along x and z.
void groundQuad(Mesh& mesh, float x0, float z0, float x1, float z1) {
  mesh.setVertices({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}});
  ASSERT_TRUE(mesh.setTriangles({0, 1, 2, 0, 2, 3}));
  ASSERT_TRUE(mesh.setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
}

class SceneRender : public EngineTest {
 protected:
  SceneRender() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  Renderer& renderer() {
    if (!renderer_) {
      renderer_ = std::make_unique<Renderer>(world(), RendererOptions{kWidth, kHeight, "Airtime", false, true});
      EXPECT_TRUE(renderer_->ok()) << renderer_->error();
    }
    return *renderer_;
  }

  // An orthographic camera 10 m above the origin looking down: x to the right, +z up the picture, 10 m tall.
  Camera& topCamera() {
    Node& node = world().createNode("Top Camera");
    node.setPositionAndRotation({0, 10, 0}, kLookingDown);
    Camera& camera = node.addComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    top_ = &camera;
    return camera;
  }

  Node& ground(Color color = Color::white(), int layer = 0) {
    Node& node = world().createNode("Ground");
    node.setLayer(layer);
    auto& surface = node.addComponent<MeshRenderer>();
    surface.primitive = PrimitiveKind::Plane;
    surface.size = {40, 1, 40};
    surface.setMaterial(unlit(color));
    return node;
  }

  // A mesh node half a metre above the ground.
  Mesh& meshNode(const std::shared_ptr<Material>& material, int layer = 0) {
    Node& node = world().createNode("Mesh");
    node.setLayer(layer);
    node.setPosition({0, 0.5f, 0});
    node.addComponent<MeshRenderer>().setMaterial(material);
    return node.addComponent<MeshFilter>().createMesh();
  }

  void draw() {
    renderer().render();
    pixels_ = renderer().readPixels();
  }

  Pixel screenPixel(int x, int y) const {  // y from the bottom
    std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }
  // The pixel where the top camera sees a ground point.
  Pixel at(float x, float z) const {
    Vector3 s = top_->worldToScreenPoint({x, 0, z});
    return screenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<Renderer> renderer_;
  Camera* top_ = nullptr;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(SceneRender, LeavesOutWhatIsOutOfViewAndDrawsWhatIsPartlyInIt) {
  topCamera();
  ground();
  auto box = [&](Vector3 at) {
    Node& node = world().createNode("Box");
    node.setPosition(at);
    auto& surface = node.addComponent<MeshRenderer>();
    surface.primitive = PrimitiveKind::Box;
    surface.setMaterial(unlit(kRed));
  };
  draw();
  int groundTriangles = renderer().triangles();
  box({6.9f, 1, 0});  // from x = 6.4 to 7.4, across the picture's right edge at x = 6.67
  draw();
  int drawn = renderer().drawCalls();
  EXPECT_EQ(renderer().triangles(), groundTriangles + 12) << "a box's six faces";
  EXPECT_TRUE(screenPixel(kWidth - 1, kHeight / 2).red()) << "the part in view is drawn";
  box({20, 1, 0});      // beside the view
  box({0, 15, 0});      // behind the camera
  box({0, -1200, 0});   // beyond the far plane
  draw();
  EXPECT_EQ(renderer().drawCalls(), drawn);
  EXPECT_EQ(renderer().triangles(), groundTriangles + 12);
  EXPECT_TRUE(screenPixel(kWidth - 1, kHeight / 2).red());
}

TEST_F(SceneRender, VertexAlphaFadesATransparentMeshIntoTheGround) {
  topCamera();
  ground();
  Mesh& fade = meshNode(unlit(Color::black(), BlendMode::Transparent));
  groundQuad(fade, -4, -2, 4, 2);
  ASSERT_TRUE(fade.setColors({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}));  // opaque at x = -4
  draw();
  int previous = -1;
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
    Pixel p = at(x, 0);
    float expected = 255.0f * (x + 4.0f) / 8.0f;  // white showing through 1 - alpha
    EXPECT_NEAR(p.r, expected, 14) << "at x = " << x;
    EXPECT_GT(p.r, previous) << "at x = " << x;
    previous = p.r;
  }
  EXPECT_TRUE(at(6, 0).white());
}

TEST_F(SceneRender, BlendedSurfacesGoAfterOpaqueOnesFarthestFirst) {
  topCamera();
  ground();
  // Listed nearest first, and before the opaque box under them: the drawing order must not follow the list.
  auto layer = [&](const char* name, float height, Color color) {
    Node& node = world().createNode(name);
    node.setPosition({0, height, 0});
    auto& surface = node.addComponent<MeshRenderer>();
    surface.primitive = PrimitiveKind::Plane;
    surface.size = {4, 1, 4};
    surface.setMaterial(unlit(color, BlendMode::Transparent));
  };
  layer("Near Red", 3, {1, 0, 0, 0.5f});
  layer("Far Green", 2, {0, 1, 0, 0.5f});
  Node& box = world().createNode("Blue Box");
  box.setPosition({1.5f, 0.5f, 0});
  box.addComponent<MeshRenderer>().setMaterial(unlit({0, 0, 1, 1}));
  draw();
  Pixel overGround = at(-1, 0);  // red over green over white: red weighs most
  EXPECT_NEAR(overGround.r, 191, 8);
  EXPECT_NEAR(overGround.g, 128, 8);
  EXPECT_NEAR(overGround.b, 64, 8);
  Pixel overBox = at(1.5f, 0);  // the box shows through both
  EXPECT_NEAR(overBox.r, 128, 8);
  EXPECT_NEAR(overBox.g, 64, 8);
  EXPECT_NEAR(overBox.b, 64, 8);
}

TEST_F(SceneRender, CutoutDrawsOnlyWhatIsAtLeastAsOpaqueAsTheCutoff) {
  struct Case {
    const char* name;
    float colorAlpha;
    std::optional<float> cutoff;
    bool halfTransparentTexture;  // left half alpha 0, right half opaque
    bool leftDrawn, rightDrawn;
  };
  const Case cases[] = {
      //  name                         alpha cutoff        texture left   right
      {"colour above the cutoff", 0.7f, 0.5f, false, true, true},
      {"colour below the cutoff", 0.3f, 0.5f, false, false, false},
      {"no cutoff set", 0.3f, std::nullopt, false, true, true},
      {"texture alpha below it", 1.0f, 0.5f, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    renderer_.reset();
    topCamera();
    ground();
    auto material = unlit({1, 0, 0, c.colorAlpha}, BlendMode::Cutout);
    if (c.cutoff) material->setFloat("_Cutoff", *c.cutoff);
    auto texture = std::make_shared<Texture>("", 2, 1, std::vector<std::uint8_t>{255, 255, 255, 0, 255, 255, 255, 255});
    if (c.halfTransparentTexture) material->setMainTexture(texture.get());
    groundQuad(meshNode(material), -4, -2, 4, 2);
    draw();
    EXPECT_EQ(at(-2, 0).red(), c.leftDrawn);
    EXPECT_EQ(at(-2, 0).white(), !c.leftDrawn);
    EXPECT_EQ(at(2, 0).red(), c.rightDrawn);
    EXPECT_EQ(at(2, 0).white(), !c.rightDrawn);
  }
}

TEST_F(SceneRender, CamerasDrawByDepthWithTheirClearFlagsAndCullingMasks) {
  constexpr int kHudLayer = 5;
  struct Case {
    const char* name;
    float hudDepth;
    CameraClearFlags hudClear;
    bool middleRed;        // the HUD's red square in the middle of the picture
    bool sideBackground;   // the HUD's blue background beside it (else the main view's white ground)
  };
  const Case cases[] = {
      {"HUD after the main view, depth only", 1, CameraClearFlags::Depth, true, false},
      {"HUD before the main view", -1, CameraClearFlags::Depth, false, false},
      {"HUD after it, clearing the colour", 1, CameraClearFlags::SolidColor, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    renderer_.reset();
    Camera& main = topCamera();
    main.cullingMask = ~(1 << kHudLayer);
    ground();
    // On the HUD's layer in the main camera's view, where only the HUD camera would draw it.
    Node& hidden = world().createNode("Hidden");
    hidden.setLayer(kHudLayer);
    hidden.setPosition({4, 0.5f, 0});
    hidden.addComponent<MeshRenderer>().setMaterial(unlit({0, 0, 1, 1}));

    Node& hudNode = world().createNode("HUD Camera");
    hudNode.setPosition({1000, 0, 0});
    Camera& hud = hudNode.addComponent<Camera>();
    hud.orthographic = true;
    hud.orthographicSize = 1;
    hud.depth = c.hudDepth;
    hud.clearFlags = c.hudClear;
    hud.cullingMask = 1 << kHudLayer;
    hud.backgroundColor = {0, 0, 1, 1};
    Node& square = world().createNode("HUD Square");
    square.setLayer(kHudLayer);
    square.setPosition({1000, 0, 5});
    auto& squareRenderer = square.addComponent<MeshRenderer>();
    squareRenderer.size = {0.5f, 0.5f, 0.1f};
    squareRenderer.setMaterial(unlit(kRed));
    draw();
    EXPECT_EQ(screenPixel(kWidth / 2, kHeight / 2).red(), c.middleRed);
    Pixel side = at(4, 0);  // where the hidden blue box lies in the main view
    EXPECT_EQ(side.blue(), c.sideBackground);
    EXPECT_EQ(side.white(), !c.sideBackground);
  }
}

TEST_F(SceneRender, EveryCameraAndTheGraphicsSettingsKnowThePicturesSize) {
  Camera& first = topCamera();
  Camera& second = world().createNode("Second Camera").addComponent<Camera>();
  draw();
  for (const Camera* camera : {&first, &second}) {
    EXPECT_EQ(camera->pixelWidth, kWidth);
    EXPECT_EQ(camera->pixelHeight, kHeight);
  }
  EXPECT_EQ(world().graphics().screenWidth(), kWidth);
  EXPECT_EQ(world().graphics().screenHeight(), kHeight);
}

TEST_F(SceneRender, ParticlesAreSoftRoundSpritesAndPlainSquaresAtTheLowestQuality) {
  for (int quality : {kQualityLevels - 1, 0}) {
    SCOPED_TRACE(quality);
    engine_.reset();
    renderer_.reset();
    engine().graphics().setQualityLevel(quality);
    topCamera();
    ground(Color::black());
    Node& emitter = world().createNode("Sparks");
    emitter.setPosition({0, 1, 0});
    auto& sparks = emitter.addComponent<ParticleSystem>();
    sparks.startSpeed = 0;
    sparks.startSize = 2;
    sparks.startColor = kRed;
    sparks.emit(1);
    draw();
    EXPECT_GT(at(0, 0).r, 200);  // additive red on black
    EXPECT_LT(at(0, 0).g, 30);
    // Inside the square's corner but outside its inscribed circle.
    bool cornerLit = at(0.85f, 0.85f).r > 100;
    EXPECT_EQ(cornerLit, quality == 0);
  }
}

TEST_F(SceneRender, ProjectorDarkensTheSurfaceItsRayHits) {
  struct Case {
    const char* name;
    bool enabled;
    int groundLayer;
    int quality;
    bool darkened;
  };
  const Case cases[] = {
      {"enabled over the ground", true, 0, kQualityLevels - 1, true},
      {"disabled", false, 0, kQualityLevels - 1, false},
      {"over a vehicle's layer", true, 9, kQualityLevels - 1, false},
      {"at the lowest quality", true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    renderer_.reset();
    engine().graphics().setQualityLevel(c.quality);
    topCamera();
    Node& floor = ground(Color::white(), c.groundLayer);
    Node& body = world().createNode("Floor Collider");
    body.setLayer(c.groundLayer);
    body.setPosition({0, -0.5f, 0});
    body.addComponent<BoxCollider>().setSize({40, 1, 40});
    (void)floor;
    Node& shadow = world().createNode("Shadow");
    shadow.setPositionAndRotation({0, 5, 0}, kLookingDown);  // +z down
    auto& projector = shadow.addComponent<Projector>();
    projector.orthographicSize = 1;
    projector.setEnabled(c.enabled);
    draw();
    EXPECT_EQ(at(0, 0).r < 120, c.darkened) << at(0, 0).r;
    EXPECT_TRUE(at(3, 0).white());
  }
}

TEST_F(SceneRender, MeshChangedOrReplacedAtRunTimeIsUploadedAgain) {
  topCamera();
  ground();
  Mesh& mesh = meshNode(unlit(kRed));
  groundQuad(mesh, -4, -1, -2, 1);
  draw();
  EXPECT_TRUE(at(-3, 0).red());
  EXPECT_TRUE(at(3, 0).white());
  int uploads = renderer().meshUploads();

  draw();  // nothing changed: nothing goes up again
  EXPECT_EQ(renderer().meshUploads(), uploads);

  mesh.setVertices({{2, 0, -1}, {2, 0, 1}, {4, 0, 1}, {4, 0, -1}});
  draw();
  EXPECT_GT(renderer().meshUploads(), uploads);
  EXPECT_TRUE(at(-3, 0).white());
  EXPECT_TRUE(at(3, 0).red());

  auto replacement = std::make_shared<Mesh>();
  groundQuad(*replacement, -1, -1, 1, 1);
  world().findByName("Mesh")->getComponent<MeshFilter>()->setMesh(replacement);
  draw();
  EXPECT_TRUE(at(0, 0).red());
  EXPECT_TRUE(at(3, 0).white());
}

TEST_F(SceneRender, LitSurfacesWhollyBeyondTheFogsEndAreLeftOut) {
  Node& eye = world().createNode("Eye");
  Camera& camera = eye.addComponent<Camera>();
  camera.farClipPlane = 100;  // with no Environment the fog ends at 0.6 of it: 60 m ahead
  auto box = [&](float z, bool lit) {
    Node& node = world().createNode("Box");
    node.setPosition({0, 0, z});
    node.setLocalScale({4, 4, 4});
    auto material = lit ? std::make_shared<Material>() : unlit(kRed);
    node.addComponent<MeshRenderer>().setMaterial(material);
  };
  draw();
  int none = renderer().triangles();
  box(57, true);  // its near face at 55 m
  draw();
  EXPECT_EQ(renderer().triangles(), none + 12) << "inside the fog";
  box(63, true);  // its near face at 61 m
  draw();
  EXPECT_EQ(renderer().triangles(), none + 12) << "wholly beyond the fog's end";
  box(70, false);
  draw();
  EXPECT_EQ(renderer().triangles(), none + 24) << "an unlit surface is not fogged";
  camera.farClipPlane = 200;
  draw();
  EXPECT_EQ(renderer().triangles(), none + 36) << "the fog ends farther off";
}

TEST_F(SceneRender, APerspectiveViewShowsOpaqueSurfacesFromTheFrontOnly) {
  struct Case {
    const char* name;
    bool facesUp;     // clockwise seen from above
    bool mirrored;    // the node's scale turns it inside out
    bool standing;    // baked into a batch (else a body's, drawn on its own)
    BlendMode blend;
    bool orthographic;
    bool shown;
  };
  const Case cases[] = {
      {"facing the camera", true, false, true, BlendMode::Opaque, false, true},
      {"facing away", false, false, true, BlendMode::Opaque, false, false},
      {"facing away, on its own", false, false, false, BlendMode::Opaque, false, false},
      {"mirrored, facing the camera, on its own", true, true, false, BlendMode::Opaque, false, true},
      {"mirrored, facing the camera, in a batch", true, true, true, BlendMode::Opaque, false, true},
      {"mirrored, facing away, in a batch", false, true, true, BlendMode::Opaque, false, false},
      {"cutout, facing away", false, false, true, BlendMode::Cutout, false, true},
      {"transparent, facing away", false, false, false, BlendMode::Transparent, false, true},
      {"facing away from an orthographic view", false, false, true, BlendMode::Opaque, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    renderer_.reset();
    Camera& camera = topCamera();
    camera.orthographic = c.orthographic;
    camera.backgroundColor = {0, 0, 1, 1};
    Node& node = world().createNode("Quad");
    node.setLocalScale({c.mirrored ? -1.0f : 1.0f, 1, 1});
    node.addComponent<MeshRenderer>().setMaterial(unlit(kRed, c.blend));
    Mesh& mesh = node.addComponent<MeshFilter>().createMesh();
    groundQuad(mesh, -2, -2, 2, 2);
    if (!c.facesUp) {
      ASSERT_TRUE(mesh.setTriangles({0, 2, 1, 0, 3, 2}));
    }
    if (!c.standing) node.addComponent<RigidBody>().setKinematic(true);
    draw();
    EXPECT_EQ(at(0, 0).red(), c.shown);
    EXPECT_EQ(at(0, 0).blue(), !c.shown);
  }
}

// --- Standing scenery, drawn in batches ---

class StandingScenery : public SceneRender {
 protected:
  Node& box(Vector3 at, const std::shared_ptr<Material>& material, Color own = Color::white()) {
    Node& node = world().createNode("Box");
    node.setPosition(at);
    auto& surface = node.addComponent<MeshRenderer>();
    surface.color = own;
    if (material) surface.setMaterial(material);
    return node;
  }
};

TEST_F(StandingScenery, SurfacesOfOneMaterialOrOfTheirOwnColoursShareADrawCall) {
  topCamera();
  ground();
  draw();
  int alone = renderer().drawCalls();
  auto red = unlit(kRed);
  for (int i = 0; i < 5; ++i) box({-4.0f + i, 0.5f, -2}, red);
  draw();
  EXPECT_EQ(renderer().drawCalls(), alone + 1) << "five boxes of one material";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(at(-4.0f + i, -2).red()) << i;

  // Without a material each keeps its own colour, in one more call for all of them.
  box({-3, 0.5f, 2}, nullptr, kRed);
  box({3, 0.5f, 2}, nullptr, Color{0, 0, 1, 1});
  draw();
  EXPECT_EQ(renderer().drawCalls(), alone + 2);
  EXPECT_GT(at(-3, 2).r, 100);
  EXPECT_LT(at(-3, 2).b, 60);
  EXPECT_GT(at(3, 2).b, 100);
  EXPECT_LT(at(3, 2).r, 60);
}

TEST_F(StandingScenery, WhatMovesGoesAwayComesBackOrChangesIsDrawnAsItIsNow) {
  topCamera();
  ground();
  auto red = unlit(kRed);
  Node& moving = box({-3, 0.5f, 0}, red);
  Node& hidden = box({0, 0.5f, 3}, red);
  Node& recoloured = box({3, 0.5f, 0}, unlit(kRed));
  draw();
  ASSERT_TRUE(at(-3, 0).red());
  ASSERT_TRUE(at(0, 3).red());
  ASSERT_TRUE(at(3, 0).red());

  moving.setPosition({-3, 0.5f, -3});
  hidden.setActive(false);
  recoloured.getComponent<MeshRenderer>()->material()->setColor(Color{0, 0, 1, 1});
  draw();
  EXPECT_TRUE(at(-3, 0).white()) << "where the moved box was";
  EXPECT_TRUE(at(-3, -3).red()) << "where it is now";
  EXPECT_TRUE(at(0, 3).white()) << "the inactive box";
  EXPECT_TRUE(at(3, 0).blue()) << "the new colour of its material";

  hidden.setActive(true);
  world().destroy(moving);
  runFrames(1);  // destruction happens at the end of a frame
  draw();
  EXPECT_TRUE(at(0, 3).red()) << "active again";
  EXPECT_TRUE(at(-3, -3).white()) << "destroyed";

  // A material that turns transparent is drawn blended from then on.
  recoloured.getComponent<MeshRenderer>()->material()->blendMode = BlendMode::Transparent;
  recoloured.getComponent<MeshRenderer>()->material()->setColor(Color{0, 0, 1, 0.5f});
  draw();
  Pixel mixed = at(3, 0);
  EXPECT_GT(mixed.r, 100);
  EXPECT_GT(mixed.b, 200);
}

TEST_F(StandingScenery, ABigMeshIsDrawnOnlyWhereTheViewReachesIt) {
  topCamera();
  // A 480 m square of 4 m quads round the camera: 28,800 triangles, of which the 13 m picture needs few.
  Node& node = world().createNode("Terrain");
  node.addComponent<MeshRenderer>().setMaterial(unlit(kRed));
  Mesh& mesh = node.addComponent<MeshFilter>().createMesh();
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  const int quads = 120;
  for (int i = 0; i <= quads; ++i)
    for (int j = 0; j <= quads; ++j) vertices.push_back({-240.0f + 4.0f * i, 0, -240.0f + 4.0f * j});
  for (int i = 0; i < quads; ++i)
    for (int j = 0; j < quads; ++j) {
      int a = i * (quads + 1) + j, b = a + quads + 1;
      triangles.insert(triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  mesh.setVertices(vertices);
  ASSERT_TRUE(mesh.setTriangles(triangles));
  draw();
  EXPECT_TRUE(at(0, 0).red());
  EXPECT_TRUE(at(6, 4).red());
  EXPECT_GT(renderer().triangles(), 0);
  EXPECT_LT(renderer().triangles(), quads * quads * 2 / 8) << "the cells out of view are left out";
}

// --- Text ---

TEST(GlyphAtlasTest, TheGuiFontHasTheGameTextsGlyphsAndGrowsForMore) {
  GlyphAtlas atlas(defaultFont());
  ASSERT_TRUE(atlas.ok());
  for (char32_t c : decodeUtf8("跳跃：漂移 12")) EXPECT_TRUE(atlas.hasGlyph(c)) << static_cast<int>(c);
  EXPECT_FALSE(atlas.hasGlyph(0x10FFFD));
  int height = atlas.height();
  for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) atlas.glyph(c);
  EXPECT_GT(atlas.height(), height);
  EXPECT_EQ(atlas.texture().height(), atlas.height());
  EXPECT_FALSE(GlyphAtlas(FontFile{}).ok());
}

TEST(TextLayoutTest, AnchorPlacesTheBoxAndLinesAreCharacterSizeTimesFontSizeOverTenTall) {
  GlyphAtlas atlas(defaultFont());
  ASSERT_TRUE(atlas.ok());
  TextMesh text;
  text.text = "跳跃\n12";
  text.characterSize = 0.5f;
  text.fontSize = 20;  // lines 1 unit tall
  text.lineSpacing = 1.5f;
  struct Case {
    TextAnchor anchor;
    float leftShare, topShare;  // of the box's width and height
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},        {TextAnchor::MiddleCenter, -0.5f, 0.5f},
                        {TextAnchor::LowerRight, -1, 1},      {TextAnchor::UpperRight, -1, 0},
                        {TextAnchor::LowerLeft, 0, 1},        {TextAnchor::MiddleLeft, 0, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kTextAnchorNames[static_cast<int>(c.anchor)]);
    text.anchor = c.anchor;
    TextBox box;
    VertexData quads = layoutText(text, atlas, Color::white(), &box);
    EXPECT_EQ(quads.vertices.size(), 4u * 4u);
    EXPECT_NEAR(box.height, 1.0f + 1.5f, 1e-4f);
    EXPECT_GT(box.width, 1.5f);  // two CJK glyphs about one unit wide each
    EXPECT_NEAR(box.left, c.leftShare * box.width, 1e-4f);
    EXPECT_NEAR(box.top, c.topShare * box.height, 1e-4f);
    for (const Vertex& v : quads.vertices) {
      EXPECT_GE(v.position.x, box.left - 0.1f);
      EXPECT_LE(v.position.x, box.left + box.width + 0.1f);
      EXPECT_LE(v.position.y, box.top + 0.1f);
      EXPECT_GE(v.position.y, box.top - box.height - 0.1f);
    }
  }
}

class TextRender : public SceneRender {
 protected:
  // Black text in the ground plane facing the top camera, its middle at the origin.
  TextMesh& text(const std::string& value) {
    Node& node = world().createNode("Text");
    node.setPositionAndRotation({0, 0.5f, 0}, kLookingDown);
    auto& mesh = node.addComponent<TextMesh>();
    mesh.text = value;
    mesh.fontSize = 60;  // 6 m lines, 72 pixels
    mesh.anchor = TextAnchor::MiddleCenter;
    mesh.color = Color::black();
    return mesh;
  }

  struct Ink {
    int pixels = 0;
    int mostStrokesInARow = 0;  // dark runs along one pixel row
  };
  Ink ink() const {
    Ink found;
    for (int y = 0; y < kHeight; ++y) {
      int runs = 0;
      bool inside = false;
      for (int x = 0; x < kWidth; ++x) {
        bool dark = screenPixel(x, y).r < 128;
        found.pixels += dark ? 1 : 0;
        runs += dark && !inside ? 1 : 0;
        inside = dark;
      }
      found.mostStrokesInARow = std::max(found.mostStrokesInARow, runs);
    }
    return found;
  }
};

TEST_F(TextRender, ChineseTextShowsItsGlyphsShapesNotMissingGlyphBoxes) {
  topCamera();
  ground();
  TextMesh& jump = text("跳");
  draw();
  Ink glyph = ink();
  jump.text = "\U0010FFFD";  // not in the font: its missing-glyph box
  draw();
  Ink box = ink();
  // 跳 has many strokes side by side; a box outline has two, a filled box one.
  EXPECT_GE(glyph.mostStrokesInARow, 4);
  EXPECT_LE(box.mostStrokesInARow, 2);
  EXPECT_GT(glyph.pixels, 200);

  jump.text = "跳跃： ";
  draw();
  Ink line = ink();
  EXPECT_GT(line.pixels, glyph.pixels * 3 / 2);  // 跃 and the colon drawn too
  EXPECT_GE(line.mostStrokesInARow, 7);
}

TEST_F(TextRender, ATextLaidOutBeforeAnotherBringsNewGlyphsIsDrawnTheSame) {
  topCamera();
  ground();
  text("漂");
  // A second text, out of the picture, whose 200 new glyphs outgrow the atlas in the same frame.
  TextMesh& many = text("");
  for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) {
    many.text += static_cast<char>(0xE0 | (c >> 12));
    many.text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    many.text += static_cast<char>(0x80 | (c & 0x3F));
  }
  many.node().setPosition({100, 0.5f, 100});
  draw();
  Ink first = ink();
  draw();
  Ink settled = ink();  // every glyph in the atlas already
  EXPECT_GT(first.pixels, 200);
  EXPECT_EQ(first.pixels, settled.pixels);
  EXPECT_EQ(first.mostStrokesInARow, settled.mostStrokesInARow);
}

// A gui.font that cannot be used: the text is drawn in the default font, and one warning names the file.
TEST_F(TextRender, AnUnusableGuiFontFallsBackToTheDefaultFontAndSaysSoOnce) {
  TempDir dir;
  writeBytes(dir.path() / "empty.ttf", "");
  std::string wqy = readBytes(kDefaultGuiFont);
  writeBytes(dir.path() / "cut.ttc", wqy.substr(0, wqy.size() / 2));
  writeBytes(dir.path() / "text.ttf", "not a font at all");
  const std::string kFonts[] = {"/nonexistent/font.ttf", (dir.path() / "empty.ttf").string(),
                                (dir.path() / "cut.ttc").string(), (dir.path() / "text.ttf").string(),
                                dir.path().string(), "/dev/zero"};
  topCamera();
  ground();
  text("跳跃： 12");
  draw();
  Ink withDefault = ink();
  ASSERT_GT(withDefault.pixels, 200);
  for (const std::string& font : kFonts) {
    SCOPED_TRACE(font);
    renderer_.reset();  // the next one reads the setting afresh
    engine().settings().setString(kGuiFontSetting, font);
    LogCapture log;
    draw();
    draw();
    EXPECT_EQ(ink().pixels, withDefault.pixels);
    std::vector<std::string> warnings = log.messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(font + "\" cannot be used"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("using the default font"), std::string::npos) << warnings[0];
  }
}

}  // namespace
}  // namespace airtime
