// Contacts and trigger volumes of the vehicle: body-impact sounds and sparks, the knock of a wheel that hits
// something, crashes on body contacts, the water flag, and the pump impulse.
#include <algorithm>

#include "platform/particles.h"
#include "platform/random.h"
#include "platform/touch_controls.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/contact_rules.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/wheel_enhance.h"

namespace airtime {

namespace {

bool isFrictionCapsule(const Collider* c) { return c && c->node().getComponent<WheelEnhance>(); }

// The layer that counts for a touched collider: its rigid body's object when it has one.
int ownerLayer(const Collider& c) {
  RigidBody* body = c.attachedRigidBody();
  return body ? body->node().layer() : c.node().layer();
}

bool isRollCamera(const Collider* c) { return c && c->node().tag() == "Roll Camera"; }

// The visible wheel of a friction capsule: the capsule hangs under the wheel collider node.
CarWheelScript* wheelOfCapsule(const Collider& capsule) {
  Node* wheelNode = capsule.node().parent();
  auto* roles = wheelNode ? wheelNode->getComponent<CarWheelColScript>() : nullptr;
  return roles && roles->visualWheel ? roles->visualWheel->getComponent<CarWheelScript>() : nullptr;
}

}  // namespace

void VehicleParent::onContactBegin(const Collision& collision) {
  if (collision.contacts.empty()) return;
  const ContactPoint& first = collision.contacts.front();
  Vector3 relVel = collision.relativeVelocity;

  bool wheelOrTray = false;
  bool capsule = false;
  for (const ContactPoint& c : collision.contacts) {
    const Collider* own = c.thisCollider;
    bool tray = std::any_of(undertrayColliders.begin(), undertrayColliders.end(),
                            [own](const Ref<Collider>& t) { return t.get() == own; });
    if (tray || dynamic_cast<const WheelCollider*>(own)) wheelOrTray = true;
    if (isFrictionCapsule(own)) capsule = true;
  }

  if (!capsule && !wheelOrTray && relVel.sqrMagnitude() > 5.0f && hitSource && sparks) {
    if (colTime == 0.0f) playImpactSound(first, relVel);
    // Every qualifying contact restarts the wait, so a burst of hits plays one sound.
    colTime = kImpactSoundGap;
  }
  if (isFrictionCapsule(first.thisCollider)) knockWheel(first, relVel);

  if (!wheelOnGround() && !wheelOrTray && canCrash && contactCrashes(first, capsule, relVel)) crashing = true;
  if (crashing && isRollCamera(first.otherCollider)) rollCrash = true;
}

bool VehicleParent::contactCrashes(const ContactPoint& first, bool capsule, Vector3 relativeVelocity) const {
  const Collider* other = first.otherCollider;
  if (!other || touchesWithoutCrash(other->node().tag(), ownerLayer(*other))) return false;
  return impactCrashes(capsule, first.normal, relativeVelocity, hitDieSpeed);
}

void VehicleParent::playImpactSound(const ContactPoint& first, Vector3 relativeVelocity) {
  ParticleSystem* emitter = sparkEmitter();
  Node* holder = sparkHolder();
  if (emitter && holder && !emitter->isPlaying()) {
    // The sparks fly back off the touched surface, turned so their up points away from the vehicle's centre.
    holder->setPosition(first.point);
    holder->setRotation(look(-first.normal, first.point - node().position()));
    emitter->play();
  }
  Random& random = world().random();
  hitSource->node().setPosition(first.point);
  hitSource->volume = impactVolume(relativeVelocity.sqrMagnitude(), volumeFactor);
  hitSource->pitch = (random.range(0.0f, 0.4f) + 0.8f) * world().time().timeScale();
  if (hits.empty()) return;
  hitSource->clip = hits[impactClipIndex(random, static_cast<int>(hits.size()))];
  hitSource->play();
}

// The tyre thumps, or the bare rim of a popped tyre clanks.
void VehicleParent::knockWheel(const ContactPoint& first, Vector3 relativeVelocity) {
  CarWheelScript* wheel = wheelOfCapsule(*first.thisCollider);
  if (!wheel || !wheel->hitSnd || wheel->hitSnd->isPlaying()) return;
  AudioSource& source = *wheel->hitSnd;
  if (wheel->popped) {
    source.clip = wheel->rimSnd;
  } else {
    if (wheel->tireSnd.empty()) return;
    source.clip = wheel->tireSnd[impactClipIndex(world().random(), static_cast<int>(wheel->tireSnd.size()))];
  }
  source.volume = impactVolume(relativeVelocity.sqrMagnitude(), volumeFactor);
  source.pitch = source.volume * 0.4f * world().time().timeScale() + 0.6f;
  source.play();
}

// Contacts come from the physics step that has just run, whose wheels may have found the ground after the
// controller set oneGrounded: a body or capsule that touches down in the step its wheel lands belongs to a vehicle
// with a wheel on the ground.
bool VehicleParent::wheelOnGround() const {
  return oneGrounded || std::any_of(wheelColliders.begin(), wheelColliders.end(),
                                    [](const Ref<WheelCollider>& w) { return w && w->isGrounded(); });
}

void VehicleParent::onContactStay(const Collision& collision) {
  colliding = true;
  if (collision.contacts.empty()) return;
  const ContactPoint& first = collision.contacts.front();
  const Collider* own = first.thisCollider;
  const Collider* other = first.otherCollider;
  RigidBody* self = body();

  // A vehicle resting on its body with no wheel on the ground has crashed.
  if (!isFrictionCapsule(own) && canCrash && other && self &&
      restingCrashes(self->velocity().sqrMagnitude(), wheelOnGround(), other->node().tag(), ownerLayer(*other)))
    crashing = true;
  if (crashing && isRollCamera(other)) rollCrash = true;

  // The sparks follow a scraping body.
  Node* holder = sparkHolder();
  if (!dynamic_cast<const WheelCollider*>(own) && !isFrictionCapsule(own) && sparks && hitSource && holder)
    holder->setPosition(first.point);
  pushWithCapsules(collision);
}

// One ending contact clears the flag even while others remain; the next persisting one sets it again.
void VehicleParent::onContactEnd(const Collision&) {
  rollCrash = false;
  colliding = false;
  ParticleSystem* emitter = sparkEmitter();
  if (emitter && hitSource && !emitter->isStopped()) emitter->stop();
}

// Each of the body's colliders enters and leaves on its own: the vehicle is in the water while any is in.
void VehicleParent::onTriggerEnter(Collider& other) {
  if (other.node().layer() != kWaterLayer) return;
  ++waterTouches_;
  inWater = true;
}

void VehicleParent::onTriggerExit(Collider& other) {
  if (other.node().layer() != kWaterLayer) return;
  waterTouches_ = std::max(0, waterTouches_ - 1);
  inWater = waterTouches_ > 0;
}

// A vehicle switched off hears no more exits; switched on again, it hears an entry for each collider in water.
void VehicleParent::onDisable() { waterTouches_ = 0; }

void VehicleParent::offset() {
  RigidBody* self = body();
  if (!self) return;
  float kick = self->velocity().magnitude() / 6.0f;
  self->addForce(Vector3::forward() * kick, ForceMode::Acceleration);
  self->addForce(Vector3::up() * kick * 2.0f, ForceMode::Impulse);
}

void VehicleParent::subscribeToPumpButton() {
  Node* button = world().findByName("PumpButton");
  TouchButton* touch = button ? button->getComponent<TouchButton>() : nullptr;
  if (!touch) return;
  Ref<VehicleParent> self(this);
  pumpButton_ = touch;
  pumpHandler_ = touch->onReleased.add([self] {
    if (self) self->offset();
  });
}

void VehicleParent::onDestroy() {
  if (pumpButton_) pumpButton_->onReleased.remove(pumpHandler_);
}

ParticleSystem* VehicleParent::sparkEmitter() const { return sparks ? sparks->getComponent<ParticleSystem>() : nullptr; }

// The emitter's parent; the emitter itself if it hangs straight from the vehicle, which must not move.
Node* VehicleParent::sparkHolder() const {
  if (!sparks) return nullptr;
  Node* parent = sparks->parent();
  return parent && parent != &node() ? parent : sparks.get();
}

}  // namespace airtime
