// The chase camera's small formulas, apart from the component so they read (and test) as the rules they are.
#pragma once

#include "platform/vector.h"

namespace airtime {

// The look stick inside the unit disc: a stick pushed into a corner counts as full deflection, not more.
Vector2 lookStick(Vector2 raw);
// Yaw of the chase view's look-around in normal mode: the stick's x turns the view up to 90 degrees, less the
// further the stick is pushed up or down; pulled back, the view turns round and x swings it from behind.
float normalModeYaw(Vector2 stick);
// A per-step position or rotation blend: at least a tenth of the way, at most all of it.
float followBlend(float rate);
// The in-car view's turn per physics step: 0.1 at every time scale up to 1 with the hub's step, 0.2 up to 2.
float inCarBlend(float fixedDelta, float timeScale);

}  // namespace airtime
