// World-space quads for the effects: particles facing the camera, and a projector's image laid on the surface
// its ray hits.
#pragma once

#include <optional>

#include "engine/render/gpu_mesh.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/projector.h"

namespace airtime {

// A square of each live particle's size about its position, spanned by the camera's right and up axes.
VertexData particleQuads(const ParticleSystem& system, Vector3 cameraRight, Vector3 cameraUp, Color color);

// Layers a projector's ray does not hit: the vehicles it is the shadow of.
inline constexpr std::uint32_t kProjectorIgnoredLayers = 1u << 9;

// The projector's image on the first surface its ray meets along the node's +z between its near and far
// clip planes (layers other than kProjectorIgnoredLayers), or nothing when the ray meets none.
std::optional<VertexData> projectedQuad(const Projector& projector, Physics& physics, Color color);

}  // namespace airtime
