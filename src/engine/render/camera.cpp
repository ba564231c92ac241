/*
 * Converts points between world space, camera space, the 0..1 viewport and pixels, and lists the
 * camera's and mesh renderer's fields for a visitor. Each forward conversion builds on the one
 * before it and each has its inverse. In all of them z stays the distance in front of the camera,
 * which the inverse needs to find the view's width there.
 */
#include <cmath>

#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace airtime {

void Camera::visitFields(FieldVisitor& f) {
  field(f, "orthographic", orthographic);
  field(f, "fieldOfView", fieldOfView);
  field(f, "orthographicSize", orthographicSize);
  field(f, "nearClipPlane", nearClipPlane);
  field(f, "farClipPlane", farClipPlane);
  field(f, "backgroundColor", backgroundColor);
  field(f, "depth", depth);
  field(f, "cullingMask", cullingMask);
  enumField(f, "clearFlags", clearFlags, kCameraClearFlagsNames);
}

// The first camera tagged MainCamera wins; without one, the first active camera stands in.
Camera* Camera::main(World& world) {
  for (Camera* camera : world.liveComponents<Camera>())
    if (camera->node().tag() == "MainCamera") return camera;
  return world.findFirstActive<Camera>();
}

// Only position and rotation are undone, so the node's scale has no effect on the view.
Vector3 Camera::worldToCameraPoint(Vector3 world) const {
  return node().rotation().inverse() * (world - node().position());
}

Vector3 Camera::cameraToWorldPoint(Vector3 local) const { return node().rotation() * local + node().position(); }

namespace {
// Half the view's width and height at distance z in front of the camera.
Vector2 halfExtent(const Camera& camera, float z) {
  // An orthographic view has the same size at every z, a perspective one grows with it: 60 degrees
  // at z = 10 gives 10 × tan 30° ≈ 5.77.
  float halfHeight = camera.orthographic ? camera.orthographicSize
                                         : z * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  return {halfHeight * camera.aspect(), halfHeight};
}
}  // namespace

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
  Vector3 p = worldToCameraPoint(world);
  Vector2 half = halfExtent(*this, p.z);
  // A perspective view has no extent at z = 0, so the centre is returned instead of dividing by
  // zero.
  if (half.x == 0.0f || half.y == 0.0f) return {0.5f, 0.5f, p.z};
  return {0.5f + 0.5f * p.x / half.x, 0.5f + 0.5f * p.y / half.y, p.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = halfExtent(*this, viewport.z);
  Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
  return cameraToWorldPoint(local);
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
  Vector3 v = worldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
  return viewportToWorldPoint({screen.x / static_cast<float>(pixelWidth), screen.y / static_cast<float>(pixelHeight),
                               screen.z});
}

// The incoming z is ignored. Joining the near and far points suits both projections: orthographic
// rays come out parallel, perspective ones spread.
Ray Camera::viewportPointToRay(Vector3 viewport) const {
  Vector3 nearPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  Vector3 farPoint = viewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::screenPointToRay(Vector3 screen) const {
  return viewportPointToRay(
      {screen.x / static_cast<float>(pixelWidth), screen.y / static_cast<float>(pixelHeight), 0.0f});
}

void MeshRenderer::visitFields(FieldVisitor& f) {
  enumField(f, "primitive", primitive, kPrimitiveKindNames);
  enumField(f, "axis", axis, kPrimitiveAxisNames);
  field(f, "center", center);
  field(f, "size", size);
  field(f, "_Color", color);
  field(f, "material", material_);
}

}  // namespace airtime
