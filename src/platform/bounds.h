// An axis-aligned box, in world axes for colliders and in the node's axes for meshes.
#pragma once

#include "platform/vector.h"

namespace airtime {

struct Bounds {
  Vector3 min;
  Vector3 max;
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

}  // namespace airtime
