// The contact rules one case a row: which impacts crash, what may be touched without crashing, the impact
// sound's level and which clips it picks.
#include <gtest/gtest.h>

#include <set>

#include "support/test_engine.h"
#include "platform/random.h"
#include "platform/world.h"
#include "vehicle/contact_rules.h"

namespace airtime {
namespace {

// What counts for a capsule is the speed along the normal: the glancing case moves at 12 m/s but
// closes at about 5.4, under the limit of 10. A body needs no such speed. It crashes even when
// scraping, where normal and velocity are at right angles, and is spared when the velocity points
// away from the normal.
TEST(ContactRules, CapsulesCrashOnlyHeadOnAboveTheDieSpeedAndBodiesUnlessGlancingAway) {
  // The vehicle drives into a wall ahead: the wall's normal points back at it, the relative velocity too.
  Vector3 wall{0, 0, -1};
  struct {
    const char* what;
    bool capsule;
    Vector3 normal, relativeVelocity;
    bool crashes;
  } cases[] = {
      {"capsule head-on at 8 m/s", true, wall, {0, 0, -8}, false},
      {"capsule head-on at 12 m/s", true, wall, {0, 0, -12}, true},
      {"capsule glancing at 12 m/s", true, wall, Vector3{1, 0, -0.5f}.normalized() * 12, false},
      {"body head-on at 2 m/s", false, wall, {0, 0, -2}, true},
      {"body scraping along", false, wall, {5, 0, 0}, true},
      {"body moving away", false, wall, {0, 0, 3}, false},
      {"roof landing", false, {0, 1, 0}, {0, 6, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(impactCrashes(c.capsule, c.normal, c.relativeVelocity, 10), c.crashes);
  }
}

// Spikes are the row where the two rules part: an impact with them is exempt, yet resting on them
// crashes.
TEST(ContactRules, SpikesDynamicObjectsAndLayerEightAreTouchedWithoutCrashing) {
  struct {
    const char* tag;
    int layer;
    bool exempt, restingCrashes;
  } cases[] = {
      {"Untagged", 0, false, true},
      {"Roll Camera", 3, false, true},
      {"Spikes", 0, true, true},  // resting on spikes still crashes
      {"Dynamic Object", 0, true, false},
      {"Untagged", 8, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " on layer " << c.layer);
    EXPECT_EQ(touchesWithoutCrash(c.tag, c.layer), c.exempt);
    // A value of 1 and no wheel on the ground let tag and layer decide; the two checks after the
    // loop change one of these at a time.
    EXPECT_EQ(restingCrashes(1, false, c.tag, c.layer), c.restingCrashes);
  }
  EXPECT_FALSE(restingCrashes(6, false, "Untagged", 0)) << "still moving";
  EXPECT_FALSE(restingCrashes(1, true, "Untagged", 0)) << "a wheel on the ground";
}

// The level is the squared speed / 100 times the factor, held between 0.1 and 1: 50 gives 0.5, 5
// would give 0.05 and is raised to 0.1, and 400 would give 4 and is cut to 1.
TEST(ContactRules, ImpactVolumeGrowsWithTheSquaredSpeedBetweenATenthAndFull) {
  struct {
    float speedSquared, factor, volume;
  } cases[] = {{0, 1, 0.1f}, {5, 1, 0.1f}, {50, 1, 0.5f}, {400, 1, 1}, {50, 0.5f, 0.25f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(impactVolume(c.speedSquared, c.factor), c.volume) << c.speedSquared;
}

// Needs the engine fixture for the world's random generator.
class ImpactClips : public EngineTest {};

TEST_F(ImpactClips, TheLastOfSeveralClipsIsNeverPickedAndASingleClipAlwaysIs) {
  Random& random = world().random();
  struct {
    int clips;
    std::set<int> picked;
  } cases[] = {{3, {0, 1}}, {2, {0}}, {1, {0}}, {4, {0, 1, 2}}};
  for (const auto& c : cases) {
    // Comparing whole sets catches both an index that should not come up and one that never does.
    // 500 draws are ample for at most three allowed indices.
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(impactClipIndex(random, c.clips));
    EXPECT_EQ(seen, c.picked) << c.clips << " clips";
  }
}

}  // namespace
}  // namespace airtime
