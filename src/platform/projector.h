// A projector casts its material onto the surfaces in front of it (along the node's +z axis) between the
// near and far clip planes: the blob shadow under a vehicle. The component's enabled flag shows or hides it.
// The image is the material's texture tinted by its "_Color" (a soft dark disc when there is no material or
// no texture), blended onto the first surface the projector's axis meets (additively for an Additive
// material), as a rectangle along that surface. Its ray passes through layer 9, the vehicles.
#pragma once

#include "platform/component.h"
#include "platform/material.h"

namespace airtime {

class Projector final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;

  float nearClipPlane = 0.1f;
  float farClipPlane = 100.0f;
  float fieldOfView = 60.0f;  // degrees, perspective projectors
  float aspectRatio = 1.0f;   // width over height of the projected area
  bool orthographic = true;
  float orthographicSize = 1.0f;  // half the projected area's height, metres
  Ref<Material> material;
};

}  // namespace airtime
