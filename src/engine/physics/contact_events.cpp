#include "engine/physics/contact_events.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_state.h"

namespace airtime {
namespace {

enum Phase { kBegin, kStay, kEnd };

// Points no further apart than this count as touching (Bullet keeps points a little apart as well).
constexpr float kTouchDistance = 0.005f;

// A contact that begins reports the speeds before the step, since the step has already resolved the impact.
Vector3 velocityOf(const Collider& c, int phase) {
  RigidBody* body = c.attachedRigidBody();
  if (!body) return {};
  return phase == kBegin && body->state().body ? body->state().velocityBeforeStep : body->velocity();
}

// Where a collider's events go: a trigger's own node, otherwise its rigid body's node (or its node).
Node& receiverOf(const Collider& c) {
  RigidBody* body = c.attachedRigidBody();
  return !c.isTrigger() && body ? body->node() : c.node();
}

// Whether a component on the node has one of the hooks: events nobody hears are not put together.
bool heard(const Node& node, std::uint8_t hooks) {
  for (std::size_t i = 0; i < node.componentCount(); ++i)
    if (node.component(i).stepHooks() & hooks) return true;
  return false;
}

bool heardByEither(const Collider& a, const Collider& b) {
  std::uint8_t hooks = a.isTrigger() || b.isTrigger() ? step_hooks::kTrigger : step_hooks::kContact;
  return heard(receiverOf(a), hooks) || heard(receiverOf(b), hooks);
}

// Where the events of the colliders of one Bullet object go: a body's node for all of its (solid) colliders, or
// the own object's collider's receiver.
Node* receiverOf(const ObjectLink& link) {
  if (link.body) return &link.body->node();
  return link.collider ? &receiverOf(*link.collider) : nullptr;
}

// Whether anyone could hear a touch in a manifold between these objects: every point of it has the same two
// receivers, so a manifold nobody hears is passed over whole.
bool heardByEither(const ObjectLink& a, const ObjectLink& b) {
  bool trigger = (a.collider && a.collider->isTrigger()) || (b.collider && b.collider->isTrigger());
  std::uint8_t hooks = trigger ? step_hooks::kTrigger : step_hooks::kContact;
  Node* ra = receiverOf(a);
  Node* rb = receiverOf(b);
  return (ra && heard(*ra, hooks)) || (rb && heard(*rb, hooks));
}

template <class Call>
void toLiveComponents(Node& node, const Call& call) {
  std::vector<Ref<Component>> receivers;
  for (std::size_t i = 0; i < node.componentCount(); ++i) receivers.emplace_back(node.component(i));
  for (Ref<Component>& r : receivers)
    if (r && r->isActiveAndEnabled()) call(*r);
}

void sendTrigger(Collider& self, Collider& other, int phase) {
  Node& receiver = receiverOf(self);
  if (!heard(receiver, step_hooks::kTrigger)) return;
  toLiveComponents(receiver, [&](Component& c) {
    if (phase == kBegin) c.onTriggerEnter(other);
    else if (phase == kStay) c.onTriggerStay(other);
    else c.onTriggerExit(other);
  });
}

void sendContact(Collider& self, Collider& other, const std::vector<ContactPoint>& contacts, int phase) {
  Node& receiver = receiverOf(self);
  if (!heard(receiver, step_hooks::kContact)) return;
  Collision collision;
  collision.collider = &other;
  collision.rigidBody = other.attachedRigidBody();
  collision.relativeVelocity = velocityOf(other, phase) - velocityOf(self, phase);
  collision.contacts = contacts;
  toLiveComponents(receiver, [&](Component& c) {
    if (phase == kBegin) c.onContactBegin(collision);
    else if (phase == kStay) c.onContactStay(collision);
    else c.onContactEnd(collision);
  });
}

}  // namespace

std::size_t ContactEvents::PairHash::operator()(const Pair& p) const {
  std::hash<const void*> h;
  return h(p.first) * 31u + h(p.second);
}

ContactEvents::Pair ContactEvents::pairOf(const Collider* a, const Collider* b) {
  return std::less<const Collider*>()(a, b) ? Pair{a, b} : Pair{b, a};
}

void ContactEvents::collect(btDispatcher& dispatcher, std::vector<Touch>& touches) {
  recycle(touches);
  index_.clear();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    auto* link0 = static_cast<const ObjectLink*>(manifold->getBody0()->getUserPointer());
    auto* link1 = static_cast<const ObjectLink*>(manifold->getBody1()->getUserPointer());
    if (!link0 || !link1) continue;
    if (!heardByEither(*link0, *link1)) continue;
    std::size_t last = touches.size();  // the points of a manifold mostly belong to one pair
    // The pairs of this manifold found so far that nobody hears (a body of a few boxes on the ground has a
    // few), so that their other points are passed over at once.
    std::array<Pair, 4> unheard{};
    std::size_t unheardCount = 0;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance) continue;
      Collider* a = link0->colliderAt(point.m_index0);
      Collider* b = link1->colliderAt(point.m_index1);
      if (!a || !b || a == b) continue;
      Pair pair = pairOf(a, b);
      if (std::find(unheard.begin(), unheard.begin() + unheardCount, pair) != unheard.begin() + unheardCount) continue;
      // A trigger on a body does not report the body's own colliders.
      if (a->attachedRigidBody() && a->attachedRigidBody() == b->attachedRigidBody()) continue;
      // A touch nobody hears is not kept (resting loose bodies make many): a behaviour that comes later to a
      // pair already touching hears it begin.
      if (!heardByEither(*a, *b)) {
        if (unheardCount < unheard.size()) unheard[unheardCount++] = pair;
        continue;
      }
      if (last == touches.size() || pairOf(touches[last].a.get(), touches[last].b.get()) != pair) {
        auto [at, added] = index_.try_emplace(pair, touches.size());
        if (added) touches.push_back({a, b, takeSpareContacts()});
        last = at->second;
      }
      Touch* touch = &touches[last];
      bool flipped = touch->a.get() != a;
      Vector3 normal = fromBt(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);  // towards a
      Vector3 where = fromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      touch->contacts.push_back({where, normal, touch->a.get(), touch->b.get()});
    }
  }
}

void ContactEvents::recycle(std::vector<Touch>& touches) {
  for (Touch& t : touches) {
    t.contacts.clear();
    spareContacts_.push_back(std::move(t.contacts));
  }
  touches.clear();
}

std::vector<ContactPoint> ContactEvents::takeSpareContacts() {
  if (spareContacts_.empty()) return {};
  std::vector<ContactPoint> spare = std::move(spareContacts_.back());
  spareContacts_.pop_back();
  return spare;
}

void ContactEvents::send(const Touch& touch, int phase) {
  Collider* a = touch.a.get();
  Collider* b = touch.b.get();
  if (!a || !b) return;  // a side that leaves the world says so itself, in forget()
  if (a->isTrigger() || b->isTrigger()) {
    sendTrigger(*a, *b, phase);
    sendTrigger(*b, *a, phase);
    return;
  }
  sendContact(*a, *b, touch.contacts, phase);
  if (!heard(receiverOf(*b), step_hooks::kContact)) return;
  std::vector<ContactPoint> fromB;
  for (ContactPoint c : touch.contacts) {
    c.normal = -c.normal;
    std::swap(c.thisCollider, c.otherCollider);
    fromB.push_back(c);
  }
  sendContact(*b, *a, fromB, phase);
}

void ContactEvents::dispatch(btDispatcher& dispatcher) {
  std::vector<Touch> current;
  current.swap(scratch_);
  collect(dispatcher, current);
  std::vector<Touch> previous;
  previous.swap(previous_);
  // index_ holds the current pairs; these are the previous ones.
  previousIndex_.clear();
  for (const Touch& touch : previous) previousIndex_.insert(pairOf(touch.a.get(), touch.b.get()));
  for (const Touch& touch : current) {
    bool before = previousIndex_.contains(pairOf(touch.a.get(), touch.b.get()));
    send(touch, before ? kStay : kBegin);
  }
  for (const Touch& touch : previous) {
    // A side destroyed since is null and matches nothing now.
    bool still = touch.a && touch.b && index_.contains(pairOf(touch.a.get(), touch.b.get()));
    if (!still) send(touch, kEnd);
  }
  previous_ = std::move(current);
  scratch_ = std::move(previous);
}

void ContactEvents::forget(const Collider& collider) {
  std::vector<Touch> ending;
  std::erase_if(previous_, [&](Touch& t) {
    bool involved = t.a.get() == &collider || t.b.get() == &collider;
    if (involved) ending.push_back(std::move(t));
    return involved;
  });
  for (const Touch& t : ending) send(t, kEnd);
}

}  // namespace airtime
