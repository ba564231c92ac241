// The boost's rules as plain functions: which rule set may start a boost, the start impulse, the burn, and
// how stunts fill the meters. VehicleParent applies them to its fields in the frame update.
//
// Rule sets (`boostType`): 0 plain, 1 chain, 2 burst, 3 drift, 4 rocket.
#pragma once

namespace airtime {

// Sliding sideways enough to count as a drift.
bool sliding(float forwardSpeed, float sideSpeed);

// Whether the meters let this rule set start a boost: plain whenever the meter is not empty (checked by the
// caller), chain with either meter full, burst and rocket with a full meter, drift with a full second meter.
bool meterAllowsStart(int boostType, float boost, float tempBoost);
// Rule sets whose boost runs on after the button is let go until the meter is empty.
inline bool runsUntilEmpty(int boostType) { return boostType == 2 || boostType == 4; }

// Strength of the impulse along the ground's forward axis when a boost starts: burst and rocket kick ten
// times harder, the drift boost grows with the chain it extends.
float boostStartImpulse(int boostType, float boostPower, int boostChain);
// The meter after a boost starts: 1 % at the default power of 0.3.
float meterAfterStart(float boost, float boostPower);
// The meter after one frame of burning: a full meter lasts 10 000 game milliseconds at burn rate 1; the
// chain boost never burns below 0.001.
float meterAfterBurn(int boostType, float boost, float burnRate, float delta);

// The two meters that stunts fill, each capped at 1.
struct BoostMeters {
  float boost = 0.0f;
  float tempBoost = 0.0f;
};

struct FillContext {
  int boostType = 0;
  bool boosting = false;
  float fillRate = 1.0f;  // boostFillRate
  float delta = 0.0f;     // game milliseconds of this frame
};

// Each airborne frame past the jump's start-up, with the air value.
void fillFromAir(BoostMeters& meters, const FillContext& in, float airValue);
// Each frame of a drift that scores, with the drift value.
void fillFromDrift(BoostMeters& meters, const FillContext& in, float driftValue);
// Each grounded frame, with the air score being banked.
void fillFromLanding(BoostMeters& meters, const FillContext& in, float tempScore);

}  // namespace airtime
