/*
 * Merges still renderers into one mesh per material, layer and ground cell, and lists the rest for
 * drawing one by one. Each update compares every baked renderer with the look it was baked with,
 * collects the cells touched by arrivals, departures and changes in a dirty set, and rebuilds just
 * those. Renderers that changed are remembered as movers so that they are not baked again.
 * Admission and rebuilding both derive world geometry from the stored look, so they must sort
 * triangles into cells in the same way.
 */
#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/mesh_cache.h"
#include "platform/mesh.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/text_mesh.h"
#include "platform/world.h"

namespace airtime {
namespace {

bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Levels spread across the ground, so cells are columns; one stands round the origin.
std::array<int, 2> cellOf(Vector3 p) {
  // The added half centres cell 0 on the origin, from -48 up to but not including 48 metres: 50 /
  // 96 + 0.5 is about 1.02, so cell 1. Flooring, unlike a plain cast, keeps cells below zero the
  // same size.
  auto at = [](float v) { return static_cast<int>(std::floor(v / StaticBatches::kCellSize + 0.5f)); };
  return {at(p.x), at(p.z)};
}

Vector3 transformNormal(const Matrix3& m, Vector3 n) {
  Vector3 out{m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
              m[2] * n.x + m[5] * n.y + m[8] * n.z};
  // A normal flattened to zero length has no direction left, so up stands in for it.
  return out.sqrMagnitude() > 0.0f ? out.normalized() : Vector3::up();
}

}  // namespace

// The comparison is exact, floats included, so even the smallest movement counts as a change. A
// field added to Look has to be added here too, or changes to it would go unnoticed.
bool StaticBatches::Look::operator==(const Look& other) const {
  return material == other.material && blend == other.blend && shader == other.shader && mesh == other.mesh &&
         revision == other.revision && primitive == other.primitive && axis == other.axis &&
         sameColor(color, other.color) && layer == other.layer && model == other.model;
}

// On false the look may be half filled, so callers use it only after true. Fields that do not
// apply keep their defaults, which is why each caller passes a fresh Look: leftovers would make
// equal looks differ.
bool StaticBatches::lookOf(const MeshRenderer& renderer, Look& look) {
  const Node& node = renderer.node();
  if (!node.inScene() || node.getComponent<TextMesh>() != nullptr) return false;
  if (node.getComponentInParent<RigidBody>() != nullptr) return false;  // bodies move it
  const Material* material = renderer.material();
  look.material = material;
  if (material != nullptr) {
    look.blend = material->blendMode;
    look.shader = material->shader;
    if (look.blend != BlendMode::Opaque && look.blend != BlendMode::Cutout) return false;  // drawn back to front
    if (look.shader == MaterialShader::Water) return false;
  }
  const MeshFilter* filter = node.getComponent<MeshFilter>();
  look.mesh = filter != nullptr ? filter->mesh() : nullptr;
  // A mesh wins over the renderer's primitive. Its revision is kept beside its address, so that a
  // mesh edited in place also counts as a change.
  if (look.mesh != nullptr) {
    look.revision = look.mesh->revision();
    look.model = nodeMatrix(node);
  } else {
    look.primitive = renderer.primitive;
    look.axis = renderer.axis;
    look.model = primitiveMatrix(renderer);
  }
  look.color = renderer.color;
  look.layer = node.layer();
  return true;
}

StaticBatches::Group StaticBatches::groupOf(const Look& look) { return {look.material, look.layer}; }

VertexData StaticBatches::worldGeometry(const Look& look) {
  VertexData data;
  const Matrix& m = look.model;
  if (look.mesh != nullptr) {
    data = vertexDataOf(*look.mesh);
  } else {
    auto& shape = primitives_[{static_cast<int>(look.primitive), static_cast<int>(look.axis)}];
    // An empty shape means this kind and axis has not been made yet. The copy taken next is needed
    // because the loops below rewrite the vertices, and the cached shape must stay in its own
    // axes.
    if (shape.vertices.empty()) shape = vertexDataOf(look.primitive, look.axis);
    data = shape;
    // A primitive's uv are metres along its faces, the node's scale included, as the surface shader makes them.
    Vector3 size{Vector3{m[0], m[1], m[2]}.magnitude(), Vector3{m[4], m[5], m[6]}.magnitude(),
                 Vector3{m[8], m[9], m[10]}.magnitude()};
    // This has to run before the positions are moved to world space, as it scales the shape's own
    // coordinates: x = 0.5 on a node scaled by 4 along x gives 2 metres. The axis the normal
    // follows most is the one left out of the uv, with ties going to y, then to x.
    for (Vertex& v : data.vertices) {
      Vector3 metres{v.position.x * size.x, v.position.y * size.y, v.position.z * size.z};
      Vector3 facing{std::fabs(v.normal.x), std::fabs(v.normal.y), std::fabs(v.normal.z)};
      v.uv = facing.y >= std::max(facing.x, facing.z) ? Vector2{metres.x, metres.z}
             : facing.x >= facing.z                   ? Vector2{metres.z, metres.y}
                                                      : Vector2{metres.x, metres.y};
    }
  }
  Matrix3 normals = normalMatrix(m);
  // The renderer's own colour tints a surface without a material; in the vertices, all such surfaces share batches.
  Color tint = look.material == nullptr ? look.color : Color::white();
  for (Vertex& v : data.vertices) {
    v.position = transformPoint(m, v.position);
    v.normal = transformNormal(normals, v.normal);
    v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
  }
  // Batches are drawn unmirrored, so a mirrored member's triangles turn round to keep their front faces.
  if (mirrors(m))
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) std::swap(data.indices[i + 1], data.indices[i + 2]);
  return data;
}

// The order of steps matters. Renderers no longer live are dropped by address first, because the
// look comparison after that dereferences every remaining member. Only then are newcomers admitted
// and the dirty cells rebuilt, and the loose list comes last, when membership is settled.
void StaticBatches::update(World& world) {
  std::set<Key> dirty;
  std::vector<MeshRenderer*> candidates;
  LiveList<MeshRenderer> live = world.liveComponents<MeshRenderer>();
  // The lists are compared element by element, so a mere reordering also counts as a change; it
  // costs a pass over the sets but dirties no cell by itself.
  bool liveChanged = live.size() != lastLive_.size();
  for (std::size_t i = 0; !liveChanged && i < live.size(); ++i) liveChanged = live[i] != lastLive_[i];
  if (liveChanged) {
    // Forget those that stopped being live without looking at them: they may be gone.
    std::unordered_set<const MeshRenderer*> alive;
    lastLive_.clear();
    for (MeshRenderer* r : live) {
      alive.insert(r);
      lastLive_.push_back(r);
    }
    for (auto it = members_.begin(); it != members_.end();) {
      if (alive.contains(it->first)) {
        ++it;
        continue;
      }
      dirty.insert(it->second.keys.begin(), it->second.keys.end());
      it = members_.erase(it);
    }
    // Addresses of vanished movers must go as well, or a later renderer allocated at the same
    // address would be taken for a mover and stay unbaked.
    std::erase_if(movers_, [&](const MeshRenderer* r) { return !alive.contains(r); });
    // A renderer that was refused earlier is in neither set, so it is offered again here, but only
    // when the live list changes and not on every update.
    for (MeshRenderer* r : live)
      if (!members_.contains(r) && !movers_.contains(r)) candidates.push_back(r);
  }
  // Those that changed since they were baked leave their batches.
  for (auto it = members_.begin(); it != members_.end();) {
    Look now;
    // A renderer that can no longer be baked, for instance because its material became blended,
    // leaves in the same way as one that moved.
    if (lookOf(*it->first, now) && now == it->second.look) {
      ++it;
      continue;
    }
    // Only the old cells need baking again: the renderer is drawn alone from now on, so its new
    // place touches no batch.
    dirty.insert(it->second.keys.begin(), it->second.keys.end());
    movers_.insert(it->first);
    it = members_.erase(it);
  }
  admit(candidates, dirty);
  if (!dirty.empty()) rebuild(dirty);
  loose_.clear();
  for (MeshRenderer* r : live)
    if (!members_.contains(r)) loose_.push_back(r);
}

// Records which batches each candidate belongs to and marks them dirty. The geometry made here
// serves only to find the cells; rebuild makes it again from the stored look.
void StaticBatches::admit(std::vector<MeshRenderer*>& candidates, std::set<Key>& dirty) {
  for (MeshRenderer* r : candidates) {
    Look look;
    if (!lookOf(*r, look)) continue;
    VertexData world = worldGeometry(look);
    Member member{look, {}};
    Group group = groupOf(look);
    const auto& v = world.vertices;
    const auto& t = world.indices;
    // Cells are chosen per triangle by its middle, so one large mesh can belong to several
    // batches. This must match the choice in rebuild, or triangles would land under keys that are
    // not dirty and be skipped.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
      member.keys.push_back({group, cellOf((v[t[i]].position + v[t[i + 1]].position + v[t[i + 2]].position) / 3.0f)});
    // Sorting brings equal keys together, which unique needs to drop them all.
    std::sort(member.keys.begin(), member.keys.end());
    member.keys.erase(std::unique(member.keys.begin(), member.keys.end()), member.keys.end());
    // Without a triangle there is nothing to batch, so the renderer does not become a member and
    // ends up in the loose list.
    if (member.keys.empty()) continue;
    dirty.insert(member.keys.begin(), member.keys.end());
    members_.emplace(r, std::move(member));
  }
}

// Builds each dirty cell from nothing out of all its members, since a merged mesh does not record
// which vertices came from whom. It relies on update having refreshed lastLive_ beforehand.
void StaticBatches::rebuild(const std::set<Key>& dirty) {
  std::map<Key, VertexData> built;
  // In the tree's order, so that a batch's triangles come in the same order from run to run.
  for (Component* live : lastLive_) {
    // The cast holds because update fills lastLive_ from MeshRenderer pointers alone.
    auto found = members_.find(static_cast<MeshRenderer*>(live));
    if (found == members_.end()) continue;
    const Member& member = found->second;
    bool touched = std::any_of(member.keys.begin(), member.keys.end(), [&](const Key& k) { return dirty.contains(k); });
    if (!touched) continue;
    VertexData world = worldGeometry(member.look);
    Group group = groupOf(member.look);
    // Each of its triangles goes to the cell of its middle; a vertex is copied once into each cell that uses it.
    std::map<std::array<int, 2>, std::vector<std::uint32_t>> remaps;
    const auto& t = world.indices;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      Key key{group, cellOf((world.vertices[t[i]].position + world.vertices[t[i + 1]].position +
                             world.vertices[t[i + 2]].position) /
                            3.0f)};
      // A member may also reach into cells that are not dirty; their batches are already right and
      // stay as they are.
      if (!dirty.contains(key)) continue;
      VertexData& out = built[key];
      auto& remap = remaps[key.cell];
      // One slot per source vertex, with UINT32_MAX meaning not yet copied to this cell. If source
      // vertex 7 arrives when the batch holds 20 vertices, its slot becomes 20 and later triangles
      // reuse it.
      if (remap.empty()) remap.assign(world.vertices.size(), UINT32_MAX);
      for (std::size_t k = 0; k < 3; ++k) {
        std::uint32_t source = t[i + k];
        if (remap[source] == UINT32_MAX) {
          remap[source] = static_cast<std::uint32_t>(out.vertices.size());
          out.vertices.push_back(world.vertices[source]);
        }
        out.indices.push_back(remap[source]);
      }
    }
  }
  for (const Key& key : dirty) {
    auto found = built.find(key);
    // Nothing was built for this key, so its last member has gone and the batch goes too.
    if (found == built.end()) {
      batches_.erase(key);
      continue;
    }
    auto& batch = batches_[key];
    if (!batch) batch = std::make_unique<Batch>();
    batch->material = key.group.material;
    batch->layer = key.group.layer;
    const auto& vertices = found->second.vertices;
    // front() is valid here, because an entry in built is created only when a triangle is about to
    // be put in it.
    batch->min = batch->max = vertices.front().position;
    for (const Vertex& v : vertices) {
      batch->min = {std::min(batch->min.x, v.position.x), std::min(batch->min.y, v.position.y),
                    std::min(batch->min.z, v.position.z)};
      batch->max = {std::max(batch->max.x, v.position.x), std::max(batch->max.y, v.position.y),
                    std::max(batch->max.z, v.position.z)};
    }
    batch->mesh.upload(found->second);
  }
}

// With lastLive_ empty, the next update sees any live renderer as a change and offers them all
// again, former movers included.
void StaticBatches::clear() {
  batches_.clear();
  members_.clear();
  movers_.clear();
  lastLive_.clear();
  loose_.clear();
}

}  // namespace airtime
