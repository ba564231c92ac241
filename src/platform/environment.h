// A scene's light and air: one sun, ambient light from the sky above and the ground below, the sky that
// cameras with clearFlags "Skybox" draw behind everything, and the distance fog that fades far surfaces into
// the sky's horizon colour. The renderer uses the first live Environment it meets; without one it lights the
// scene with these defaults and fogs it into each camera's background colour.
//
// The sun shines along its node's forward axis (+z): a node pitched down 50° stands the sun 50° above the
// horizon behind it; turning the node about up moves the sun round the sky.
#pragma once

#include "platform/color.h"
#include "platform/component.h"
#include "platform/vector.h"

namespace airtime {

class Environment final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;

  // Towards the sun, in world axes (the node's backward axis).
  Vector3 towardsSun() const;

  Color sunColor{1.0f, 0.94f, 0.82f, 1.0f};  // the light on a face turned straight to the sun
  float sunSize = 2.5f;                        // degrees, the radius of the sun's disc in the sky
  Color ambientSky{0.42f, 0.48f, 0.58f, 1.0f};     // light on faces that look up
  Color ambientGround{0.30f, 0.27f, 0.22f, 1.0f};  // light on faces that look down
  Color skyZenith{0.24f, 0.46f, 0.82f, 1.0f};      // the sky straight up
  Color skyHorizon{0.72f, 0.82f, 0.92f, 1.0f};     // the sky at the horizon; also the fog's colour
  Color skyGround{0.64f, 0.70f, 0.74f, 1.0f};      // the sky below the horizon, past the world's edge
  float fogStart = 80.0f;   // metres ahead of the camera (along its view) where fog begins
  float fogEnd = 500.0f;    // metres ahead of the camera where only the fog's colour is left
};

}  // namespace airtime
