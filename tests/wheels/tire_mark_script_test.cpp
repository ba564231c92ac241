// A finished skid mark on its own: it waits tireMarkTime, fades at one alpha unit per second of game time (at
// least 0.002 a frame) and is destroyed in the frame its last vertex turns transparent.
#include <gtest/gtest.h>

#include "game_components.h"
#include "input/control_script.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/world.h"
#include "support/test_engine.h"
#include "wheels/tire_mark_script.h"

namespace airtime {
namespace {

class TireMark : public EngineTest {
 protected:
  TireMark() { ControlScript::shared = ControlValues{}; }
  ~TireMark() override { ControlScript::shared = ControlValues{}; }

  // A mark of four vertices with these alphas, made with the hub's current tireMarkTime.
  TireMarkScript& mark(std::vector<float> alphas) {
    Node& n = world().createNode("Skid Mark");
    Mesh& mesh = n.addComponent<MeshFilter>().createMesh();
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    std::vector<Color> colors;
    for (float a : alphas) colors.push_back({1, 1, 1, a});
    mesh.setColors(colors);
    n.addComponent<MeshRenderer>().setMaterial(&material_);
    return n.addComponent<TireMarkScript>();
  }
  static float alpha(TireMarkScript& m, int i) { return m.node().getComponent<MeshFilter>()->mesh()->colors()[i].a; }

  Material material_{"mark"};
};

TEST_F(TireMark, AFinishedMarkWaitsThenFadesAndIsDestroyedInTheFrameItTurnsTransparent) {
  struct {
    int tireMarkTime;
    float delta;         // hub delta each frame
    int waitFrames;      // frames with the mark unchanged
    int fadeFrames;      // frames from the first fade pass until the last vertex is transparent
  } cases[] = {
      {100, 10.0f, 9, 30},   // 0.295 alpha at 0.01 a frame
      {0, 10.0f, 0, 30},
      {50, 1.0f, 49, 148},   // slow motion: at least 0.002 a frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tireMarkTime " << c.tireMarkTime << " delta " << c.delta);
    ControlScript::shared.tireMarkTime = c.tireMarkTime;
    ControlScript::shared.delta = c.delta;
    TireMarkScript& m = mark({0.295f, 0.2f, 0.1f, 0.05f});
    EXPECT_FLOAT_EQ(m.alph, 1.0f);
    EXPECT_FLOAT_EQ(m.timer, static_cast<float>(c.tireMarkTime));
    m.done = true;
    Ref<Node> node = m.node();
    runFrames(c.waitFrames);
    ASSERT_TRUE(node);
    EXPECT_FLOAT_EQ(alpha(m, 0), 0.295f);
    runFrames(c.fadeFrames - 1);
    ASSERT_TRUE(node) << "one vertex still shows";
    EXPECT_GT(alpha(m, 0), 0.0f);
    EXPECT_LE(alpha(m, 3), 0.0f);
    runFrames(1);
    EXPECT_FALSE(node);
  }
}

TEST_F(TireMark, AMarkStillBeingDrawnFadesWithNoDelayButIsKept) {
  ControlScript::shared.tireMarkTime = 0;
  ControlScript::shared.delta = 10.0f;
  TireMarkScript& m = mark({0.3f, 0.3f, 0.3f, 0.3f});
  Ref<Node> node = m.node();
  runFrames(60);
  ASSERT_TRUE(node);
  EXPECT_LE(m.alph, 0.0f);
  EXPECT_EQ(m.timer, 0.0f) << "the timer runs only once the mark is done";
  m.done = true;
  runFrames(1);
  EXPECT_FALSE(node);
}

TEST_F(TireMark, ASmoothMarkDrawsItsOwnCopyOfTheMaterialWithTheSmoothTexture) {
  Texture smooth{"smooth", 1, 1, {255, 255, 255, 255}};
  struct {
    bool isSmooth;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isSmooth ? "smooth" : "plain");
    TireMarkScript& m = mark({1, 1, 1, 1});
    m.smoothTexture = &smooth;
    m.isSmooth = c.isSmooth;
    runFrames(1);
    Material* drawn = m.node().getComponent<MeshRenderer>()->material();
    EXPECT_EQ(drawn != &material_, c.isSmooth);
    EXPECT_EQ(drawn->mainTexture() == &smooth, c.isSmooth);
    EXPECT_EQ(material_.mainTexture(), nullptr) << "the shared material keeps its texture";
  }
}

}  // namespace
}  // namespace airtime
