// Contact and trigger events from Bullet's contact manifolds: pairs of touching colliders are compared with
// the previous step's to tell begins, stays and ends.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace airtime {

class ContactEvents {
 public:
  // Reads the manifolds after a step and sends every event of that step.
  void dispatch(btDispatcher& dispatcher);
  // A collider leaves the world (disabled, deactivated or destroyed): its touches end now, while both sides
  // still exist to be named.
  void forget(const Collider& collider);

 private:
  struct Touch {
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint> contacts;  // as a sees them
  };

  std::vector<Touch> collect(btDispatcher& dispatcher) const;
  static void send(const Touch& touch, int phase);

  std::vector<Touch> previous_;
};

}  // namespace airtime
