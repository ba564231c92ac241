// Bullet collision shapes for our colliders, sized by the collider's fields and its node's scale.
#pragma once

#include "engine/physics/physics_state.h"

namespace airtime {

class MeshShapes;

// Builds state.shape (a mesh asset's from `meshes`); false for colliders without a shape or with a mesh that has
// no triangles.
bool buildShape(const Collider& collider, Collider::State& state, MeshShapes& meshes);

// Volume of the shape, for weighting the centre of mass.
float shapeVolume(const Collider& collider);

}  // namespace airtime
