// A vehicle in a few lines: a 400 kg body with its controller, wheels laid out as asked (each a wheel collider
// node with its CarWheelColScript and a visible node with its CarWheelScript), ground to stand on, and the
// control hub's shared values set as the hub would at a 0.01 s step.
#pragma once

#include <functional>
#include <vector>

#include "engine/physics/physics_fixture.h"
#include "input/control_script.h"
#include "platform/wheel_collider.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

struct WheelLayout {
  Vector3 position;
  bool driven = true;
  bool steered = false;
  bool ebrake = false;
  float radius = 0.34f;
  float suspensionDistance = 0.3f;
  bool backwards = false;  // mounted facing the vehicle's back
  bool onMount = false;    // the wheel collider hangs from a mount node of its own at the wheel's place
};

struct TestVehicle {
  VehicleParent* controller = nullptr;
  RigidBody* body = nullptr;
  std::vector<WheelCollider*> wheels;
  std::vector<CarWheelColScript*> roles;
  std::vector<CarWheelScript*> visuals;

  Node& node() const { return controller->node(); }
  float forwardSpeed() const { return dot(body->velocity(), node().forward()); }
};

class VehicleTest : public PhysicsTest {
 protected:
  VehicleTest() { ControlScript::shared = hubValues(); }
  ~VehicleTest() override { ControlScript::shared = ControlValues{}; }

  // What the control hub publishes at its 0.01 s step and 100 frames a second.
  static ControlValues hubValues() {
    ControlValues c;
    c.fixedDelta = 1.0f;
    c.delta = 10.0f;
    c.boostButtonStatic = "Boost";
    c.ebrakeButtonStatic = "EBrake";
    c.upShiftButtonStatic = "UpShift";
    c.downShiftButtonStatic = "DownShift";
    c.rollAxisStatic = "Roll";
    return c;
  }

  // Steered front wheels, hand-brake rear wheels.
  static std::vector<WheelLayout> car(bool frontDriven = true, bool rearDriven = true) {
    return {{{-0.8f, 0, 1.4f}, frontDriven, true}, {{0.8f, 0, 1.4f}, frontDriven, true},
            {{-0.8f, 0, -1.4f}, rearDriven, false, true}, {{0.8f, 0, -1.4f}, rearDriven, false, true}};
  }

  // The vehicle's components start at the next physics step: configure it before running. The controller and
  // the wheel classes may be those of a variant.
  template <class Controller = VehicleParent, class Roles = CarWheelColScript, class Visual = CarWheelScript>
  TestVehicle vehicle(const std::vector<WheelLayout>& layout, Vector3 position = {0, 0.5f, 0},
                      Quaternion rotation = Quaternion::identity()) {
    TestVehicle v;
    Node& root = world().createNode("Vehicle");
    root.setPositionAndRotation(position, rotation);
    auto& shell = root.addComponent<BoxCollider>();
    shell.setSize({1.8f, 0.5f, 4.0f});
    shell.setCenter({0, 0.1f, 0});
    v.body = &root.addComponent<RigidBody>();
    v.body->setMass(400.0f);
    v.controller = &root.addComponent<Controller>();
    v.controller->startCenterOfMass = {0, -0.1f, 0};
    v.controller->frictionColliders = {&shell};
    for (const WheelLayout& wheel : layout) {
      Node& mount = wheel.onMount ? root.addChild("Mount") : root;
      Node& w = mount.addChild("Wheel");
      if (wheel.onMount) mount.setLocalPosition(wheel.position);
      else w.setLocalPosition(wheel.position);
      if (wheel.backwards) w.setLocalRotation(euler(0, 180, 0));
      auto& collider = w.addComponent<WheelCollider>();
      collider.radius = wheel.radius;
      collider.suspensionDistance = wheel.suspensionDistance;
      auto& roles = w.addComponent<Roles>();
      roles.driven = wheel.driven;
      roles.steered = wheel.steered;
      roles.ebrake = wheel.ebrake;
      Node& visible = root.addChild("Visible wheel");
      visible.setLocalPosition(wheel.position);
      auto& visual = visible.addComponent<Visual>();
      visual.car = root;
      visual.wheelCol = collider;
      roles.visualWheel = visible;
      v.controller->wheels.push_back(w);
      v.wheels.push_back(&collider);
      v.roles.push_back(&roles);
      v.visuals.push_back(&visual);
    }
    return v;
  }

  // Flat ground 100 m wide and 2 km long, its top at y = 0; the vehicles start at its middle.
  void track() {
    Node& n = world().createNode("Track");
    n.setPosition({0, -0.5f, 0});
    n.addComponent<BoxCollider>().setSize({100, 1, 2000});
  }

  // A car standing on the track after it has dropped onto its wheels.
  TestVehicle settledCar(const std::function<void(TestVehicle&)>& configure = {}) {
    track();
    TestVehicle v = vehicle(car());
    if (configure) configure(v);
    runSeconds(1.5);
    return v;
  }

  ControlValues& hub() { return ControlScript::shared; }

  // One physics step and one frame.
  void step() { runSeconds(0.01); }
  // A new engine and the hub's values as at the start, for the next case of a table.
  void freshWorld() {
    engine_.reset();
    ControlScript::shared = hubValues();
  }
};

}  // namespace airtime
