// Our math types to and from Bullet's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/quaternion.h"

namespace airtime {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Bullet's constructor takes the rotation first, the reverse of the order here. The transform
// carries no scale, so that must already be in p or the shape.
inline btTransform toBt(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace airtime
