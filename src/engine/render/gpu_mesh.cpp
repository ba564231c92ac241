/*
 * Collects quads on the CPU and puts vertex data into GL buffers, which draw() renders as indexed
 * triangles. The first upload() makes the GL objects and later ones refill them. The index count
 * it stores is what draw() goes by, so an empty upload draws nothing.
 */
#include "engine/render/gpu_mesh.h"

// Must come before the header, which declares the functions themselves only when asked.
#define GL_GLEXT_PROTOTYPES 1
#define GL_GLCOREARB_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>

namespace airtime {

static_assert(sizeof(Vertex) == 12 * sizeof(float), "the vertex layout below assumes packed floats");

void VertexData::addQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  // Indices count from the vertices already there: a second quad gets 4, 5, 6 and 4, 6, 7.
  auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

GpuMesh::~GpuMesh() {
  // Never uploaded, so there is nothing to delete and no GL call is made.
  if (vao_ == 0) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::upload(const VertexData& data) {
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    // Bound first, because the vertex array records the index buffer and attributes set below.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    auto attribute = [](unsigned location, int count, std::size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
  } else {
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, though it does restore the index buffer's.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_DYNAMIC_DRAW);
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(data.indices.size());
}

void GpuMesh::draw() const {
  if (indexCount_ == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace airtime
