// Bullet collision shapes for our colliders, sized by the collider's fields and its node's scale.
#pragma once

#include "engine/physics/physics_state.h"

namespace airtime {

// Builds state.shape (and state.triangles for meshes); false for colliders without a shape or with a mesh
// that has no triangles.
bool buildShape(const Collider& collider, Collider::State& state);

// Volume of the shape, for weighting the centre of mass.
float shapeVolume(const Collider& collider);

}  // namespace airtime
