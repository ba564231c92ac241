// Contact and trigger events from Bullet's contact manifolds: pairs of touching colliders are compared with
// the previous step's to tell begins, stays and ends.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

  // A pair of colliders in either order, as a key.
  using Pair = std::pair<const Collider*, const Collider*>;
  struct PairHash {
    std::size_t operator()(const Pair& p) const;
  };
  static Pair pairOf(const Collider* a, const Collider* b);

  // The touches of the manifolds now into `touches` (emptied first), each pair once, in the manifolds' order.
  void collect(btDispatcher& dispatcher, std::vector<Touch>& touches);
  static void send(const Touch& touch, int phase);
  // Lists of contact points are kept from step to step, so that a step allocates nothing for them.
  void recycle(std::vector<Touch>& touches);
  std::vector<ContactPoint> takeSpareContacts();

  std::vector<Touch> previous_;
  std::vector<Touch> scratch_;
  std::vector<std::vector<ContactPoint>> spareContacts_;
  std::unordered_map<Pair, std::size_t, PairHash> index_;  // the current touches by pair
  std::unordered_set<Pair, PairHash> previousIndex_;
};

}  // namespace airtime
