// Wheels on a test vehicle whose controller stays switched off, so a test writes the vehicle's state itself
// and watches what the wheels make of it; with the optional parts a scene gives a wheel (tyre, sounds,
// sparks, friction capsules) added where a test needs them.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/particles.h"
#include "vehicle/vehicle_fixture.h"
#include "wheels/spark_script.h"
#include "wheels/wheel_enhance.h"

namespace airtime {

class WheelTest : public VehicleTest {
 protected:
  // A car whose controller never runs; on the track unless airborne (then it hangs where it is put).
  TestVehicle quietCar(bool onTrack = true, Vector3 position = {0, 0.5f, 0}) {
    if (onTrack) track();
    TestVehicle v = vehicle(car(), position);
    v.controller->setEnabled(false);
    if (!onTrack) v.body->setConstraints(kFreezeAll);
    return v;
  }

  // A source with a clip of its own, one second long.
  AudioSource& sound(Node& parent, const std::string& name) {
    auto& source = parent.addChild(name).addComponent<AudioSource>();
    source.clip = clip_;
    return source;
  }

  // Everything a wheel needs to pop (with a 0.25 m rim), skid, throw sparks and thump.
  void fitParts(CarWheelScript& wheel) {
    CarWheelColScript& roles = *wheel.wheelCol->node().getComponent<CarWheelColScript>();
    roles.poppedRadius = 0.25f;
    roles.rimWidth = 0.1f;
    Node& n = wheel.node();
    wheel.tire = n.addChild("Tire");
    wheel.popSound = sound(n, "Pop");
    wheel.screech = sound(n, "Screech");
    wheel.hitSnd = sound(n, "Hit");
    Node& carrier = wheel.car->addChild("Sparks");
    carrier.addComponent<SparkScript>();
    Node& emitter = carrier.addChild("Spark Emitter");
    emitter.addComponent<ParticleSystem>();
    wheel.spark = emitter;
  }

  // The wide capsule lies along the wheel, the vertical one stands on it.
  void addCapsules(CarWheelColScript& roles) {
    for (bool wide : {true, false}) {
      Node& n = roles.node().addChild(wide ? "Wide capsule" : "Vertical capsule");
      auto& capsule = n.addComponent<CapsuleCollider>();
      capsule.setDirection(wide ? CapsuleCollider::Axis::Z : CapsuleCollider::Axis::Y);
      n.addComponent<WheelEnhance>();
      (wide ? roles.wideCol : roles.vertCol) = capsule;
    }
  }

 private:
  AudioClip clip_{"second", std::vector<float>(8000, 0.1f), 8000};
};

}  // namespace airtime
