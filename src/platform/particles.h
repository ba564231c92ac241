// Particle emitters: sparks from bare rims, boost flames. Particles live in world space once emitted, so a
// moving emitter leaves a trail. The emitter advances with game time in its frame hook, the same with or
// without a window; the renderer draws the live particles as camera-facing squares, unlit, in startColor
// times the material's "_Color": the material's texture and blend mode when there is a material, else a soft
// round sprite added to what is behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/vector.h"

namespace airtime {

struct Particle {
  Vector3 position;  // world
  Vector3 velocity;  // world, m/s
  float age = 0;     // seconds
  float lifetime = 0;
  float size = 0;
};

class ParticleSystem final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onFrame() override;

  // --- Settings, read when particles are emitted ---
  float startLifetime = 1.0f;   // seconds
  float startSpeed = 5.0f;      // m/s along the node's +z, spread by coneAngle
  float startSize = 0.2f;       // metres
  Color startColor = Color::white();
  float gravityModifier = 0.0f; // times the world's gravity
  float emissionRate = 10.0f;   // particles per second while emitting
  float coneAngle = 15.0f;      // degrees from +z
  int maxParticles = 200;
  bool looping = true;          // emits until stopped; otherwise for `duration` seconds
  float duration = 1.0f;
  bool playOnAwake = false;
  Ref<Material> material;

  // Starts emitting (again).
  void play();
  // Stops emitting; live particles play out.
  void stop();
  // Removes every live particle.
  void clear();
  // Emitting now.
  bool isPlaying() const { return emitting_; }
  // Not emitting and no particle left.
  bool isStopped() const { return !emitting_ && particles_.empty(); }
  // Emits count particles at once, playing or not.
  void emit(int count);

  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void spawnOne();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitted_ = 0;  // fractional particles carried to the next frame
  float playedFor_ = 0;
  std::uint32_t noise_ = 0x9e3779b9u;  // the emitter's own sequence: spreads do not disturb game randomness
};

}  // namespace airtime
