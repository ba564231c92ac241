// A physics scene in a few lines: a ground slab, boxes and balls, and time in seconds at a 0.01 s step.
#pragma once

#include "platform/physics.h"
#include "support/test_engine.h"

namespace airtime {

class PhysicsTest : public EngineTest {
 protected:
  // A static slab whose top face is at y = 0.
  Node& ground(float friction = 0.6f, CombineMode mode = CombineMode::Average) {
    Node& n = world().createNode("Ground");
    n.setPosition({0, -0.5f, 0});
    auto& box = n.addComponent<BoxCollider>();
    box.setSize({200, 1, 200});
    box.material() = {friction, friction, 0.0f, mode, CombineMode::Average};
    return n;
  }

  RigidBody& box(Vector3 position, Vector3 size = Vector3::one(), float mass = 1.0f, std::string name = "Box") {
    Node& n = world().createNode(std::move(name));
    n.setPosition(position);
    n.addComponent<BoxCollider>().setSize(size);
    auto& body = n.addComponent<RigidBody>();
    body.setMass(mass);
    return body;
  }

  RigidBody& ball(Vector3 position, float radius = 0.5f, float mass = 1.0f) {
    Node& n = world().createNode("Ball");
    n.setPosition(position);
    n.addComponent<SphereCollider>().setRadius(radius);
    auto& body = n.addComponent<RigidBody>();
    body.setMass(mass);
    return body;
  }

  void runSeconds(double seconds) {
    world().time().setFixedDeltaTime(0.01f);
    runFrames(static_cast<int>(seconds * 100.0 + 0.5), 100.0);
  }
  Physics& physics() { return world().physics(); }
};

}  // namespace airtime
