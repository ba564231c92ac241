/*
 * Simulates a node's particles on the CPU: each frame ages and moves the live ones, removes the
 * expired, then spawns new ones. play() and stop() only switch the steady emission, so particles
 * already out live on until their lifetime ends or clear() is called. emit() spawns at once, even
 * while stopped.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/quaternion.h"
#include "platform/world.h"

namespace airtime {

void ParticleSystem::visitFields(FieldVisitor& f) {
  field(f, "startLifetime", startLifetime);
  field(f, "startSpeed", startSpeed);
  field(f, "startSize", startSize);
  field(f, "startColor", startColor);
  field(f, "gravityModifier", gravityModifier);
  field(f, "emissionRate", emissionRate);
  field(f, "coneAngle", coneAngle);
  field(f, "maxParticles", maxParticles);
  field(f, "looping", looping);
  field(f, "duration", duration);
  field(f, "playOnAwake", playOnAwake);
  field(f, "material", material);
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  // Playing again while emitting does not restart the duration.
  if (!emitting_) {
    emitting_ = true;
    playedFor_ = 0;
  }
}

void ParticleSystem::stop() {
  emitting_ = false;
  emitted_ = 0;
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::onFrame() {
  float dt = world().time().deltaTime();
  Vector3 gravity = world().physics().gravity() * gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position uses it: from rest, gravity -10 and a 0.1 s step give
    // velocity -1 and a move of -0.1.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  playedFor_ += dt;
  // Fractions carry over: 100 a second at 0.016 s gives 1.6, so one spawns and 0.6 waits; the next
  // frame has 2.2 and spawns two.
  emitted_ += std::max(0.0f, emissionRate) * dt;
  int whole = static_cast<int>(emitted_);
  emitted_ -= static_cast<float>(whole);
  emit(whole);
  if (!looping && playedFor_ >= duration) stop();
}

void ParticleSystem::spawnOne() {
  // At the cap new particles are skipped, not queued.
  if (static_cast<int>(particles_.size()) >= maxParticles || startLifetime <= 0.0f) return;
  auto unit = [this] {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 24);
  };
  // A direction inside the cone about +z: tilt away from the axis, then turn about it.
  Quaternion spread = angleAxis(unit() * 360.0f, Vector3::forward()) * angleAxis(unit() * coneAngle, Vector3::right());
  // The node's rotation aims the cone along its forward axis.
  Vector3 direction = node().rotation() * (spread * Vector3::forward());
  particles_.push_back({node().position(), direction * startSpeed, 0.0f, startLifetime, startSize});
}

}  // namespace airtime
