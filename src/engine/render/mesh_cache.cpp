/*
 * Converts meshes and primitive shapes to the renderer's vertex layout and keeps a GPU copy of
 * each one drawn. Primitives are found by kind and axis and uploaded once; meshes are found by
 * address, then checked for being the same, unchanged object. References handed out end when
 * prune() or clear() drops the copy.
 */
#include "engine/render/mesh_cache.h"

#include "engine/render/primitive_mesh.h"

namespace airtime {

VertexData vertexDataOf(const Mesh& mesh) {
  const auto& positions = mesh.vertices();
  // A copy, so that computed normals can fill it while the mesh stays as it is.
  std::vector<Vector3> normals = mesh.normals();
  if (normals.size() != positions.size()) {
    // Area-weighted, as Mesh::recalculateNormals makes them, without changing the mesh.
    normals.assign(positions.size(), Vector3::zero());
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      Vector3 n = cross(positions[t[i + 1]] - positions[t[i]], positions[t[i + 2]] - positions[t[i]]);
      for (std::size_t k = 0; k < 3; ++k) normals[t[i + k]] += n;
    }
    for (Vector3& n : normals) n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up();
  }
  VertexData data;
  data.vertices.resize(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vertex& v = data.vertices[i];
    v.position = positions[i];
    v.normal = normals[i];
    // The mesh's setters leave uv and colours either empty or one per vertex, so the index fits.
    if (!mesh.uv().empty()) v.uv = mesh.uv()[i];
    if (!mesh.colors().empty()) v.color = mesh.colors()[i];
  }
  data.indices.assign(mesh.triangles().begin(), mesh.triangles().end());
  return data;
}

VertexData vertexDataOf(PrimitiveKind kind, PrimitiveAxis axis) {
  MeshData shape = buildPrimitive(kind, axis);
  VertexData data;
  data.vertices.resize(shape.vertexCount());
  for (std::size_t i = 0; i < shape.vertexCount(); ++i) {
    // Six floats a vertex, position then normal: vertex 2 starts at float 12.
    const float* f = &shape.vertices[i * 6];
    data.vertices[i].position = {f[0], f[1], f[2]};
    data.vertices[i].normal = {f[3], f[4], f[5]};
  }
  data.indices = std::move(shape.indices);
  return data;
}

const GpuMesh& MeshCache::primitive(PrimitiveKind kind, PrimitiveAxis axis) {
  auto& slot = primitives_[{static_cast<int>(kind), static_cast<int>(axis)}];
  if (slot) return *slot;
  slot = std::make_unique<GpuMesh>();
  slot->upload(vertexDataOf(kind, axis));
  ++uploads_;
  return *slot;
}

const GpuMesh& MeshCache::mesh(const Mesh& mesh) {
  Entry& entry = meshes_[&mesh];
  // A new mesh may sit at a destroyed one's address with the same revision. The entry still holds
  // the old life flag, so the new mesh's flag cannot share its address and the comparison tells
  // them apart.
  if (!entry.gpu || entry.alive != mesh.lifeFlag() || entry.revision != mesh.revision()) {
    if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
    entry.gpu->upload(vertexDataOf(mesh));
    entry.alive = mesh.lifeFlag();
    entry.revision = mesh.revision();
    ++uploads_;
  }
  return *entry.gpu;
}

void MeshCache::prune() {
  // The flag can be read after its mesh is gone because the entry shares ownership of it.
  std::erase_if(meshes_, [](const auto& item) { return !*item.second.alive; });
}

void MeshCache::clear() {
  primitives_.clear();
  meshes_.clear();
}

}  // namespace airtime
