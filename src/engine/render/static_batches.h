// Scenery that stands still, drawn in few draw calls. A software rasteriser pays for every draw call and for
// every vertex of a mesh the view volume cannot leave out, so the opaque and cutout surfaces with no rigid
// body above them are baked into world space and merged, per material, into cells of the world: a level of a
// thousand blocks becomes tens of draws, and a big terrain falls into pieces the view leaves out.
//
// A baked surface that moves, changes shape or changes how it is drawn leaves its batch for good and is drawn
// on its own from then on; the cells it was in are baked again. So are the cells of surfaces that go live or
// stop being live.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/gpu_mesh.h"
#include "engine/render/render_matrix.h"
#include "platform/material.h"
#include "platform/render.h"

namespace airtime {

class Mesh;
class World;

class StaticBatches {
 public:
  // Edge of a cell, in metres.
  static constexpr float kCellSize = 96.0f;

  // What one batch is drawn with and where it lies.
  struct Batch {
    const Material* material = nullptr;  // null: the renderers' own colours are in the vertices
    int layer = 0;
    Vector3 min, max;  // world bounds of its triangles
    GpuMesh mesh;
  };

  // Brings the batches up to date with the world's live mesh renderers. Once a frame, the context current.
  void update(World& world);
  // The live mesh renderers that are not in a batch.
  const std::vector<MeshRenderer*>& loose() const { return loose_; }
  template <class Visit>
  void forEachBatch(Visit visit) const {
    for (const auto& [key, batch] : batches_) visit(*batch);
  }
  // Frees every batch (while the context is still there).
  void clear();

 private:
  // Renderers whose triangles share a material and a layer go into the same batches.
  struct Group {
    const Material* material = nullptr;
    int layer = 0;
    auto operator<=>(const Group& other) const = default;
  };
  struct Key {
    Group group;
    std::array<int, 2> cell{};
    auto operator<=>(const Key& other) const = default;
  };
  // What a baked renderer looked like; any difference takes it out of its batches.
  struct Look {
    const Material* material = nullptr;
    BlendMode blend = BlendMode::Opaque;
    MaterialShader shader = MaterialShader::Standard;
    const Mesh* mesh = nullptr;
    std::uint64_t revision = 0;
    PrimitiveKind primitive = PrimitiveKind::Box;
    PrimitiveAxis axis = PrimitiveAxis::Y;
    Color color;
    int layer = 0;
    Matrix model{};
    bool operator==(const Look& other) const;
  };
  struct Member {
    Look look;
    std::vector<Key> keys;  // the batches it has triangles in, sorted
  };

  // The renderer's look, or nothing when it cannot be baked (blended, water, text, moved by a body).
  static bool lookOf(const MeshRenderer& renderer, Look& look);
  static Group groupOf(const Look& look);
  // The renderer's triangles in world space, with their uv as the shaders would have made them.
  VertexData worldGeometry(const Look& look);
  void admit(std::vector<MeshRenderer*>& candidates, std::set<Key>& dirty);
  void rebuild(const std::set<Key>& dirty);

  std::vector<Component*> lastLive_;
  std::unordered_map<const MeshRenderer*, Member> members_;
  std::unordered_set<const MeshRenderer*> movers_;  // left their batches; drawn on their own for good
  std::vector<MeshRenderer*> loose_;
  std::map<Key, std::unique_ptr<Batch>> batches_;
  std::map<std::pair<int, int>, VertexData> primitives_;  // unit shapes, made on first use
};

}  // namespace airtime
