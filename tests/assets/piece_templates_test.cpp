// The level pieces under assets/templates/pieces/: each instantiates into the running scene without a
// complaint, draws meshes that exist with materials that loaded, collides where it is drawn (a ray from above
// finds its surface at the height the piece is made to have) and carries what makes it that piece.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/engine.h"
#include "flow/platform_mover.h"
#include "game_components.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/text_mesh.h"
#include "platform/world.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "wheels/repair_pad.h"
#include "wheels/water_script.h"

namespace airtime {
namespace {


// A point of the piece (in its own axes, unmoved) where a ray from high above meets its surface, at height y;
// no y: nothing solid there.
struct Probe {
  float x, z;
  std::optional<float> y;
  float tolerance = 0.05f;
};

struct PieceCase {
  const char* file;
  std::vector<Probe> probes;
  std::function<void(Node& root)> check;  // what makes it this piece
};

std::vector<Node*> nodesOf(Node& root) {
  std::vector<Node*> nodes;
  forEachNode(root, [&](Node& n) { nodes.push_back(&n); });
  return nodes;
}

Node* named(Node& root, std::string_view name) {
  for (Node* n : nodesOf(root))
    if (n->name() == name) return n;
  return nullptr;
}

bool hasTrigger(const Node& node) {
  for (Collider* c : node.getComponents<Collider>())
    if (c->isTrigger()) return true;
  return false;
}

bool hasSolid(const Node& node) {
  for (Collider* c : node.getComponents<Collider>())
    if (!c->isTrigger()) return true;
  return false;
}


// Its drawn mesh is what it collides with.
void expectMeshCollider(Node& root) {
  int found = 0;
  for (Node* n : nodesOf(root)) {
    auto* collider = n->getComponent<MeshCollider>();
    auto* filter = n->getComponent<MeshFilter>();
    if (collider == nullptr || filter == nullptr) continue;
    EXPECT_EQ(collider->sharedMesh(), filter->mesh()) << n->name();
    ++found;
  }
  EXPECT_GT(found, 0);
}

// A ramp on the ramps' layer whose collider is one solid hull of it, so that a wheel meets faces and edges
// of a solid, never the far side of a thin surface.
void expectSolidRamp(Node& root) {
  EXPECT_EQ(root.layer(), 3);
  std::vector<MeshCollider*> hulls = root.getComponents<MeshCollider>();
  ASSERT_EQ(hulls.size(), 1u);
  EXPECT_TRUE(hulls.front()->convex());
}

void expectNamedTrigger(Node& root, std::string_view name) {
  Node* trigger = named(root, name);
  ASSERT_NE(trigger, nullptr) << name;
  EXPECT_TRUE(hasTrigger(*trigger)) << name;
}

void expectWater(Node& root) {
  Node* water = named(root, "Water");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->layer(), 4);
  EXPECT_NE(water->getComponent<WaterScript>(), nullptr);
  EXPECT_TRUE(hasTrigger(*water));
  Node* surface = named(root, "Water Surface");
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->layer(), 4);
  const Material* material = surface->getComponent<MeshRenderer>()->material();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader, MaterialShader::Water);
  EXPECT_EQ(material->blendMode, BlendMode::Transparent);
}

void expectGate(Node& root) {
  int words = 0;
  for (Node* n : nodesOf(root))
    if (n->getComponent<TextMesh>() != nullptr) ++words;
  EXPECT_EQ(words, 2) << "the banner's words on both sides";
}

// The board's picture is textured, laid from the board's middle (its material centres it), and read from its
// west edge (the right-pointing sign) or its east edge (the left-pointing one), so that its chevrons point the
// sign's way.
void expectChevrons(Node& root, bool left) {
  auto* face = root.getComponent<MeshRenderer>();
  ASSERT_NE(face->material(), nullptr);
  EXPECT_NE(face->material()->mainTexture(), nullptr);
  const Mesh* mesh = root.getComponent<MeshFilter>()->mesh();
  ASSERT_FALSE(mesh->vertices().empty());
  for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
    bool west = mesh->vertices()[i].x < 0.0f;
    EXPECT_FLOAT_EQ(mesh->uv()[i].x, west == left ? 1.5f : -1.5f) << "vertex " << i;
    EXPECT_FLOAT_EQ(std::fabs(mesh->uv()[i].y), 0.6f) << "vertex " << i;
  }
}

const PieceCase kPieces[] = {
    {"road_straight", {{0, 10, 0.0f}, {0, 19.5f, 0.0f}}, nullptr},
    {"road_curve", {{7.32f, 17.68f, 0.0f}, {25, 0, std::nullopt}}, expectMeshCollider},
    // Halfway round, half a metre in from its inner edge it stands 0.27 m up, half a metre in from its outer
    // edge 6.1 m up; at both ends it is flat.
    {"banked_turn", {{12.68f, 17.32f, 0.27f}, {4.90f, 25.10f, 6.11f, 0.1f}, {0, 0.05f, 0.0f}}, expectMeshCollider},
    // Straight slopes: 14 degrees to a 1 m lip, 15 degrees to a 2.5 m lip; a 2.5 m deck 2 m long, then 8 degrees
    // down.
    {"kicker", {{0, 2, 0.50f}, {0, 3.9f, 0.97f}}, expectSolidRamp},
    {"jump_ramp", {{0, 9.0f, 2.41f}, {0, -0.5f, std::nullopt}}, expectSolidRamp},
    {"landing_ramp", {{0, 1, 2.5f}, {0, 10, 1.38f}}, expectSolidRamp},
    {"half_pipe", {{0, 15, 0.0f}, {6.83f, 15, 1.17f}, {8.5f, 15, 4.0f}},
     [](Node& root) {
       EXPECT_EQ(root.layer(), 3);
       expectMeshCollider(root);
     }},
    {"ground_tile", {{5, 5, 0}, {19.5f, -19.5f, 0}}, nullptr},
    {"ground_tile_sand", {{5, 5, 0}, {19.5f, -19.5f, 0}}, nullptr},
    {"terrain_hills", {{-10, 8, 8.0f, 0.1f}, {39, 39, 0.0f}}, expectMeshCollider},
    // The same hills for the horizon: collides as the near piece, draws far fewer triangles of the same shape.
    {"far_hills", {{-10, 8, 8.0f, 0.1f}, {39, 39, 0.0f}},
     [](Node& root) {
       auto* collider = root.getComponent<MeshCollider>();
       auto* filter = root.getComponent<MeshFilter>();
       ASSERT_TRUE(collider != nullptr && filter != nullptr && collider->sharedMesh() != nullptr && filter->mesh() != nullptr);
       const Mesh& solid = *collider->sharedMesh();
       const Mesh& drawn = *filter->mesh();
       EXPECT_LE(drawn.triangles().size() * 5, solid.triangles().size());
       for (int k = 0; k < 3; ++k) {
         EXPECT_NEAR(drawn.bounds().min[k], solid.bounds().min[k], 0.3f) << k;
         EXPECT_NEAR(drawn.bounds().max[k], solid.bounds().max[k], 0.3f) << k;
       }
     }},
    // Hill Country's ground: the road on its first crest, a hilltop away from it, flat at its corner.
    {"terrain_hill_country", {{-170.12f, -68.58f, 16.71f, 0.05f}, {110, -200, 29.99f, 0.05f}, {255, 255, 0.0f}},
     expectMeshCollider},
    {"paving_tile", {{5, 5, 0}, {19.5f, -19.5f, 0}}, nullptr},
    {"asphalt_tile", {{5, 5, 0}, {19.5f, -19.5f, 0}}, nullptr},
    // The water's surface 1.5 m down lets the ray through to the bed 6 m down.
    {"harbour_water", {{0, 0, -6.0f}, {19.5f, 19.5f, -6.0f}}, expectWater},
    {"container", {{0, 0, 2.6f}, {0, 5.9f, 2.6f}, {1.5f, 0, std::nullopt}}, nullptr},
    {"pool", {{15, 0, 0}, {0, 5, -3}}, expectWater},
    {"river", {{0, 15, 0}, {10, 0, -2}}, expectWater},
    {"river_bridge", {{0, 0, 1.2f}, {10, 15, 0}},
     [](Node& root) {
       expectWater(root);
       Node* railings = named(root, "Railings");
       ASSERT_NE(railings, nullptr);
       EXPECT_EQ(railings->layer(), 8);  // a car bumping them does not crash
     }},
    {"spike_strip", {{0, 1.5f, 0.04f}},
     [](Node& root) {
       int spiked = 0;
       for (Node* n : nodesOf(root)) spiked += n->tag() == "Spikes" && hasSolid(*n);
       EXPECT_EQ(spiked, 1);
     }},
    {"repair_pad", {{0, 0, std::nullopt}, {-3.4f, 0, 1.5f}},
     [](Node& root) {
       EXPECT_NE(root.getComponent<RepairPad>(), nullptr);
       EXPECT_TRUE(hasTrigger(root));
     }},
    {"moving_platform", {{0, 0, 0}, {5.5f, 5.5f, 0}},
     [](Node& root) {
       EXPECT_NE(root.getComponent<PlatformMover>(), nullptr);
       ASSERT_NE(root.getComponent<RigidBody>(), nullptr);
       EXPECT_TRUE(root.getComponent<RigidBody>()->isKinematic());
     }},
    {"barrier", {{0, 0, 0.8f}, {1.9f, 0, 0.8f}}, nullptr},
    {"cone", {{0, 0, 0.725f}},
     [](Node& root) {
       EXPECT_EQ(root.tag(), "Dynamic Object");
       ASSERT_NE(root.getComponent<RigidBody>(), nullptr);
       EXPECT_FALSE(root.getComponent<RigidBody>()->isKinematic());
     }},
    {"tree", {{0, 0, 3.0f}, {1.5f, 0, std::nullopt}}, nullptr},
    {"rock", {{0, 0, 1.5f, 0.5f}}, nullptr},
    {"start_gate", {{-8.5f, 0, 5.5f}, {0, 3, std::nullopt}}, expectGate},
    {"finish_gate", {{-8.5f, 0, 5.5f}, {0, 3, std::nullopt}},
     [](Node& root) { expectGate(root); expectNamedTrigger(root, "EndLevel Trigger"); }},
    {"checkpoint", {{8.5f, 0, 5.5f}},
     [](Node& root) { expectGate(root); expectNamedTrigger(root, "Checkpoint Trigger"); }},
    {"arrow_sign", {{0, 0, 2.6f}}, [](Node& root) { expectChevrons(root, false); }},
    {"arrow_sign_left", {{0, 0, 2.6f}}, [](Node& root) { expectChevrons(root, true); }},
};

class PieceTemplates : public testing::Test {
 protected:
  PieceTemplates() {
    engine_ = std::make_unique<Engine>(EngineOptions{AIRTIME_ASSET_DIR, data_.path() / "settings.json"});
    registerGameComponents(engine_->registry());
  }
  World& world() { return engine_->world(); }

  TempDir data_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(PieceTemplates, EveryPieceDrawsCollidesWhereItIsDrawnAndHasWhatMakesIt) {
  std::set<std::string> tested;
  for (const PieceCase& c : kPieces) {
    SCOPED_TRACE(c.file);
    tested.insert(c.file);
    LogCapture log;
    engine_ = std::make_unique<Engine>(EngineOptions{AIRTIME_ASSET_DIR, data_.path() / "settings.json"});
    registerGameComponents(engine_->registry());
    Node& root = world().instantiate(engine_->assets().templateAt(std::string("templates/pieces/") + c.file + ".json"));
    engine_->runFrame(1.0 / 60.0);
    EXPECT_TRUE(log.messages(LogLevel::Warning).empty());
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());

    int solids = 0, drawn = 0;
    for (Node* n : nodesOf(root)) {
      solids += hasSolid(*n);
      for (MeshRenderer* renderer : n->getComponents<MeshRenderer>()) {
        ++drawn;
        if (auto* filter = n->getComponent<MeshFilter>()) {
          ASSERT_NE(filter->mesh(), nullptr) << n->name();
          EXPECT_FALSE(filter->mesh()->triangles().empty()) << n->name();
          // Textured meshes carry the uv their texture is laid by.
          if (renderer->material() != nullptr && renderer->material()->mainTexture() != nullptr) {
            EXPECT_EQ(filter->mesh()->uv().size(), filter->mesh()->vertices().size()) << n->name();
          }
        }
      }
    }
    EXPECT_GT(solids, 0);
    EXPECT_GT(drawn, 0);

    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << "probe at x = " << p.x << ", z = " << p.z);
      RaycastHit hit;
      bool found = world().physics().raycast({p.x, 50, p.z}, Vector3::down(), hit, 100.0f);
      ASSERT_EQ(found, p.y.has_value());
      if (!found) continue;
      EXPECT_NEAR(hit.point.y, *p.y, p.tolerance);
      bool ours = false;
      for (const Node* n = &hit.collider->node(); n != nullptr; n = n->parent()) ours = ours || n == &root;
      EXPECT_TRUE(ours) << "hit " << hit.collider->node().name();
    }
    if (c.check) c.check(root);
  }

  // Every template in the folder is in the table.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(AIRTIME_ASSET_DIR) / "templates/pieces"))
    EXPECT_TRUE(tested.contains(entry.path().stem().string())) << entry.path().filename() << " is not tested";
}

}  // namespace
}  // namespace airtime
