// A wheel: a ray-cast suspension with a spring and damper, tyre friction from slip curves, and a spinning
// wheel driven by motor and brake torque. It hangs from its node along the node's down axis and pushes the
// rigid body it belongs to. It adds no solid shape to the body; trigger volumes see its tyre as a sphere of its
// radius at its centre (reporting it to the volume, and the volume to the body, as any other collider), and
// its bounds are that sphere's.
#pragma once

#include "platform/physics.h"

namespace airtime {

// Tyre force in newtons (times stiffness) against slip in m/s: rises from (0, 0) to the extremum, falls to the
// asymptote, flat beyond; zero slope at both points. Symmetric in the sign of the slip.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  float evaluate(float slip) const;
};

struct JointSpring {
  float spring = 35000.0f;       // N/m
  float damper = 4500.0f;        // N·s/m
  float targetPosition = 0.5f;   // rest point as a fraction of the travel (0 fully out, 1 fully in)
};

// The contact under a grounded wheel; all zero when it touches nothing.
struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;         // suspension force, N
  float forwardSlip = 0.0f;   // m/s
  float sidewaysSlip = 0.0f;  // m/s
  Collider* collider = nullptr;
};

class WheelCollider final : public Collider {
 public:
  struct WheelState;
  WheelCollider();
  ~WheelCollider() override;

  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float mass = 20.0f;
  float wheelDampingRate = 0.25f;
  // Where tyre forces push the body, as a distance up the node's up axis from the contact point.
  float forceAppPointDistance = 0.0f;
  JointSpring suspensionSpring;
  // Curve values are newtons: these grip like a tyre carrying a quarter of a small car.
  WheelFrictionCurve forwardFriction{0.4f, 3500.0f, 0.8f, 2500.0f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 3500.0f, 0.5f, 2800.0f, 1.0f};
  float motorTorque = 0.0f;   // N·m, positive drives forward
  float brakeTorque = 0.0f;   // N·m, never negative in effect
  float steerAngle = 0.0f;    // degrees about the node's up axis, positive turns right

  bool isGrounded() const;
  bool getGroundHit(WheelHit& hit) const;
  // Revolutions per minute; positive rolling forward.
  float rpm() const;
  // Where the wheel's centre is now and how it is turned (steer and spin).
  void worldPose(Vector3& position, Quaternion& rotation) const;
  // How far the suspension is pushed in, 0..1 (0 hanging out, 1 fully in).
  float compression() const;

  bool hasShape() const override { return false; }
  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onDisable() override;

  // Called by the physics world inside every fixed step, before the world moves the bodies.
  void simulate(float step);

  WheelState& wheelState() const { return *wheel_; }

 private:
  std::unique_ptr<WheelState> wheel_;
};

}  // namespace airtime
