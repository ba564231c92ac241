/*
 * Decides when a boost may start, how hard it kicks, how fast it burns and how stunts refill it.
 * The three fill functions share one path: cap the stunt value, let targetOf choose a meter from
 * the rule set and boost state, then add a scaled amount up to 1. The caller owns the meters and
 * passes them in, so nothing is remembered here between frames.
 */
#include "vehicle/boost_rules.h"

#include <algorithm>
#include <cmath>

namespace airtime {

namespace {

// Stunts fill the chain meter three times and the burst meter five times as fast.
float typeGain(int boostType) {
  if (boostType == 1) return 3.0f;
  if (boostType == 2) return 5.0f;
  return 1.0f;
}

// The cap lands on exactly 1, which is what lets meterAllowsStart compare with == 1.0f.
void add(float& meter, float amount) { meter = std::min(1.0f, meter + amount); }

enum class FillTarget { None, Boost, TempBoost };

// Where a stunt's points go: the chain boost banks into its second meter while it runs, the drift boost
// fills only from drifts, the rocket fills nothing while it burns.
FillTarget targetOf(const FillContext& in, bool drift) {
  switch (in.boostType) {
    case 1: return in.boosting ? FillTarget::TempBoost : FillTarget::Boost;
    case 3: return drift ? FillTarget::TempBoost : FillTarget::None;
    case 4: return in.boosting ? FillTarget::None : FillTarget::Boost;
    default: return FillTarget::Boost;
  }
}

}  // namespace

bool sliding(float forwardSpeed, float sideSpeed) {
  float forward = std::fabs(forwardSpeed);
  float side = std::fabs(sideSpeed);
  // Either a clear slide at speed (side 4, forward 10) or a slower one that is mostly sideways
  // (side 3, forward 2.5) counts.
  return (side > 3.0f && forward > 8.0f) || (side > forward && forward > 2.0f);
}

bool meterAllowsStart(int boostType, float boost, float tempBoost) {
  switch (boostType) {
    case 0: return true;
    case 1: return boost == 1.0f || tempBoost == 1.0f;
    case 2:
    case 4: return boost == 1.0f;
    case 3: return tempBoost == 1.0f;
    // An unknown rule set can never start a boost, although targetOf still lets it fill the first
    // meter.
    default: return false;
  }
}

float boostStartImpulse(int boostType, float boostPower, int boostChain) {
  float kick = runsUntilEmpty(boostType) ? 10.0f : 1.0f;
  // The drift boost gains 0.2 per chain link: a chain of 5 equals the plain kick, 100 or more
  // gives 20 times it, and 0 gives no impulse.
  float chain = boostType == 3 ? static_cast<float>(std::min(100, boostChain)) * 0.2f : 1.0f;
  return (boostPower + 1.0f) * 100.0f * kick * chain;
}

float meterAfterStart(float boost, float boostPower) { return std::max(0.0f, boost - boostPower / 0.3f * 0.01f); }

float meterAfterBurn(int boostType, float boost, float burnRate, float delta) {
  float floor = boostType == 1 ? 0.001f : 0.0f;
  // The floor also lifts: a chain meter at 0 comes back as 0.001. At burn rate 1 a 20 ms frame
  // costs 0.002.
  return std::max(floor, boost - burnRate * 0.0001f * delta);
}

void fillFromAir(BoostMeters& meters, const FillContext& in, float airValue) {
  float h = std::min(airValue, 50.0f);
  switch (targetOf(in, false)) {
    // In the plain set at fill rate 1, the capped air value of 50 adds 0.005 per 20 ms frame,
    // filling the meter in 4 seconds.
    case FillTarget::Boost: add(meters.boost, in.fillRate * h * 0.000005f * in.delta * typeGain(in.boostType)); break;
    // Reached only by the chain set while boosting, since targetOf sends the drift set to None
    // when the stunt is not a drift.
    case FillTarget::TempBoost: add(meters.tempBoost, h * 0.00002f * in.delta * in.fillRate); break;
    case FillTarget::None: break;
  }
}

void fillFromDrift(BoostMeters& meters, const FillContext& in, float driftValue) {
  float d = std::min(driftValue, 1.5f);
  switch (targetOf(in, true)) {
    case FillTarget::Boost: add(meters.boost, in.fillRate * d * 0.00005f * in.delta * typeGain(in.boostType)); break;
    case FillTarget::TempBoost:
      // At the cap of 1.5 and fill rate 1 the drift set fills in about 670 ms, five times faster
      // than a boosting chain set.
      add(meters.tempBoost, d * (in.boostType == 3 ? 0.001f : 0.0002f) * in.delta * in.fillRate);
      break;
    case FillTarget::None: break;
  }
}

void fillFromLanding(BoostMeters& meters, const FillContext& in, float tempScore) {
  switch (targetOf(in, false)) {
    case FillTarget::Boost: {
      // These weights already hold the 3 and 5 times gains, so typeGain must not be applied again.
      // Delta is left out: the amount is per call, not per millisecond.
      float weight = in.boostType == 1 ? 0.0003f : (in.boostType == 2 ? 0.0005f : 0.0001f);
      add(meters.boost, tempScore * weight * in.fillRate);
      break;
    }
    case FillTarget::TempBoost: add(meters.tempBoost, tempScore * 0.0004f * in.fillRate); break;
    case FillTarget::None: break;
  }
}

}  // namespace airtime
