// An engine service that takes part in the frame loop at fixed points: input before the steps, wheel
// colliders and the physics world inside each step, drawing after the GUI pass.
#pragma once

namespace airtime {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of a frame, before any fixed step (input is read here).
  virtual void beginFrame() {}
  // Inside each fixed step, after the components' physics hooks: wheel colliders, the world step, then
  // contact and trigger events.
  virtual void physicsStep(float stepSeconds) { (void)stepSeconds; }
  // After the GUI pass.
  virtual void render() {}
};

}  // namespace airtime
