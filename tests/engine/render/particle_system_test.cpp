// Particle emitters advance with game time: emission, lifetime, gravity, and the playing and stopped states.
#include <gtest/gtest.h>

#include "engine/core/random_source.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  // At 60 particles a second and a 0.5 s lifetime, a playing emitter settles at 30 alive. Zero
  // start speed leaves gravity as the only thing the tests expect to move a particle. Tests
  // override these fields before they play or emit.
  ParticleSystem& makeEmitter() {
    Node& node = world().createNode("Sparks");
    node.setPosition({0, 10, 0});
    ParticleSystem& emitter = node.addComponent<ParticleSystem>();
    emitter.emissionRate = 60;
    emitter.startLifetime = 0.5f;
    emitter.startSpeed = 0;
    return emitter;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem& emitter = makeEmitter();
  runFrames(1);
  EXPECT_TRUE(emitter.isStopped());
  EXPECT_TRUE(emitter.particles().empty());  // not playing on awake
  emitter.play();
  runFrames(15);  // 0.25 s at 60 per second
  EXPECT_TRUE(emitter.isPlaying());
  EXPECT_NEAR(static_cast<int>(emitter.particles().size()), 15, 1);
  // These 60 frames last 1 s, twice the lifetime, so the first particles have died and 60 * 0.5 =
  // 30 remain.
  runFrames(60);  // a steady state: one lifetime's worth alive
  EXPECT_NEAR(static_cast<int>(emitter.particles().size()), 30, 1);
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutAndClearRemovesThem) {
  ParticleSystem& emitter = makeEmitter();
  emitter.play();
  runFrames(20);
  emitter.stop();
  EXPECT_FALSE(emitter.isPlaying());
  EXPECT_FALSE(emitter.isStopped());  // particles still alive
  // 31 frames are about 0.517 s, so even a particle born in the last frame before the stop has
  // outlived its 0.5 s.
  runFrames(31);  // past the lifetime
  EXPECT_TRUE(emitter.isStopped());

  emitter.play();
  // Ten frames are shorter than the lifetime, so the particles would still be alive here and the
  // stopped state below depends on clear().
  runFrames(10);
  emitter.stop();
  emitter.clear();
  EXPECT_TRUE(emitter.isStopped());
}

TEST_F(ParticleSystemTest, ParticlesStayInTheWorldAndFallByTheGravityModifier) {
  ParticleSystem& emitter = makeEmitter();
  emitter.gravityModifier = 0.5f;
  // A particle emitted by hand is simulated although play() is never called. It must be emitted
  // before the move to be born at x = 0.
  emitter.emit(1);
  emitter.node().setPosition({100, 10, 0});  // moving the emitter leaves the particle behind
  runFrames(24);  // 0.4 s, inside the 0.5 s lifetime
  ASSERT_EQ(emitter.particles().size(), 1u);
  const Particle& p = emitter.particles().front();
  EXPECT_FLOAT_EQ(p.position.x, 0.0f);
  float g = world().physics().gravity().y * 0.5f;
  EXPECT_NEAR(p.velocity.y, g * 0.4f, 1e-3);
  EXPECT_LT(p.position.y, 10.0f);
}

TEST_F(ParticleSystemTest, StartSpeedGoesAlongTheEmitterForwardWithinTheCone) {
  ParticleSystem& emitter = makeEmitter();
  emitter.node().setEulerAngles({0, 90, 0});  // forward is +x
  emitter.startSpeed = 10;
  emitter.coneAngle = 20;
  emitter.emit(50);
  for (const Particle& p : emitter.particles()) {
    EXPECT_NEAR(p.velocity.magnitude(), 10.0f, 1e-3);
    EXPECT_LE(angle(p.velocity, {1, 0, 0}), 20.01f);
  }
}

TEST_F(ParticleSystemTest, OneShotEmitterStopsAfterItsDurationAndTheCapHolds) {
  ParticleSystem& emitter = makeEmitter();
  emitter.looping = false;
  emitter.duration = 0.2f;
  emitter.maxParticles = 5;
  emitter.play();
  // 20 frames are 0.33 s: past the 0.2 s duration, which would emit about 12 uncapped, but within
  // the first particles' lifetime, so exactly the cap of 5 is alive.
  runFrames(20);
  EXPECT_FALSE(emitter.isPlaying());
  EXPECT_EQ(emitter.particles().size(), 5u);
}

TEST(RandomSourceTest, RangesStayInsideTheirEndsAndASeedRepeats) {
  // Both sources must make the same draws in the same order, or the comparisons fall out of step.
  RandomSource a(7), b(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int n = a.range(2, 5);
    EXPECT_EQ(n, b.range(2, 5));
    EXPECT_GE(n, 2);
    EXPECT_LT(n, 5);
    sawLow |= n == 2;
    // The integer range leaves out its upper end, so 4 is the highest value; the float range may
    // reach its own.
    sawHigh |= n == 4;
    float f = a.range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.range(3, 3), 3);       // empty range
  // With the ends reversed, the first argument comes back.
  EXPECT_EQ(a.range(2.0f, 1.0f), 2.0f);
}

}  // namespace
}  // namespace airtime
