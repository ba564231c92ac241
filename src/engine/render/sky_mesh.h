// The sky's geometry, as directions from the camera that the sky shader puts on the far plane: a dome whose
// rings crowd round the horizon, where its colours change fastest, and the sun's disc with a soft rim.
#pragma once

#include "engine/render/gpu_mesh.h"
#include "platform/vector.h"

namespace airtime {

// Unit directions all round, from straight down to straight up.
VertexData skyDome();
// A disc of the given radius (degrees) round towardsSun (unit length), opaque in the middle and fading over
// its outer fifth, in the sun's own colour.
VertexData sunDisc(Vector3 towardsSun, float radiusDegrees);

}  // namespace airtime
