// What the level-end screen reports of a run: the best landed jump, the best drift, the flips of landed jumps
// and the time; a crash in the air loses the jump.
#include <gtest/gtest.h>

#include <vector>

#include "flow/run_record.h"
#include "flow/run_record_rules.h"
#include "game_components.h"
#include "support/test_engine.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {
namespace {

VehicleMoment ground(float drift = 0.0f) {
  VehicleMoment m;
  m.seconds = 0.5f;
  m.driftDist = drift;
  return m;
}
VehicleMoment air(float distance, float height, int flips, bool crashing = false) {
  VehicleMoment m;
  m.seconds = 0.5f;
  m.grounded = false;
  m.airDistance = distance;
  m.airHeight = height;
  m.flips = flips;
  m.crashing = crashing;
  return m;
}

TEST(RunTally, CountsLandedJumpsTheirFlipsAndTheBestDrift) {
  struct {
    const char* what;
    std::vector<VehicleMoment> frames;
    float bestJump, bestDrift;
    int flips;
  } cases[] = {
      {"a landed jump: the longer of distance and height", {ground(), air(4, 1, 0), air(12, 3, 1), ground()}, 12, 0, 1},
      {"a jump that is high more than long", {air(2, 6, 0), ground()}, 6, 0, 0},
      {"the best of two jumps, the flips of both",
       {air(20, 2, 2), ground(), air(9, 1, 1), ground()}, 20, 0, 3},
      {"a crash in the air loses the jump", {air(30, 5, 2), air(0, 0, 0, true), ground()}, 0, 0, 0},
      {"a jump still under way does not count yet", {air(15, 2, 1)}, 0, 0, 0},
      {"the best drift", {ground(3), ground(11), ground(0), ground(7)}, 0, 11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunTally run;
    for (const VehicleMoment& m : c.frames) tally(run, m);
    EXPECT_FLOAT_EQ(run.bestJump, c.bestJump);
    EXPECT_FLOAT_EQ(run.bestDrift, c.bestDrift);
    EXPECT_EQ(run.flips, c.flips);
    EXPECT_FLOAT_EQ(run.seconds, 0.5f * static_cast<float>(c.frames.size()));
  }
}

TEST(RunTally, Texts) {
  EXPECT_EQ(runTimeText(0.0f), "0:00.0");
  EXPECT_EQ(runTimeText(65.34f), "1:05.3");
  EXPECT_EQ(runTimeText(59.96f), "1:00.0");
  EXPECT_EQ(runTimeText(754.0f), "12:34.0");
  EXPECT_EQ(distanceText(14.2f, true), "14 m");
  EXPECT_EQ(distanceText(14.2f, false), "16 yds");
  EXPECT_EQ(distanceText(1000.0f, true), "1,000 m");
}

// Plays a vehicle's part on a switched-off VehicleParent: the ground contact in the physics step, the flight's
// length in the frame update (at the vehicle's place in the order), one scripted frame after the other.
class ScriptedFlight : public Component {
 public:
  struct Frame {
    bool grounded;
    float airDistance;
  };
  static inline std::vector<Frame> script;
  int executionOrder() const override { return execution_order::kVehicle; }
  void onPhysicsStep() override { vehicle().oneGrounded = now().grounded; }
  void onFrame() override {
    vehicle().airDistance = now().airDistance;
    ++frame_;
  }

 private:
  VehicleParent& vehicle() { return *node().getComponent<VehicleParent>(); }
  const Frame& now() const { return script[std::min(frame_, script.size() - 1)]; }
  std::size_t frame_ = 0;
};

class RunRecordInALevel : public EngineTest {};

TEST_F(RunRecordInALevel, TheFrameThatEndsAJumpStillCountsItsLength) {
  // The vehicle lands in the physics step of the frame after its last flight frame, and its frame update
  // then clears the length: the record must have read the last flight frame after the vehicle wrote it.
  ScriptedFlight::script = {{true, 0}, {false, 4}, {false, 9}, {false, 13.6f}, {true, 0}, {true, 0}};
  writeAsset("scenes/s.json", R"({"nodes": [
    {"id": "car", "name": "Car", "components": [{"type": "VehicleParent", "enabled": false}, {"type": "ScriptedFlight"}]},
    {"id": "hub", "name": "Hub", "components": [{"type": "ControlScript", "newVehicle": "car"}]},
    {"name": "Flow", "components": [{"type": "RunRecord", "hub": "hub"}]}]})");
  writeAsset("build.json", R"({"scenes": [{"name": "S", "file": "scenes/s.json"}]})");
  registerGameComponents(engine().registry());
  engine().registry().add<ScriptedFlight>("ScriptedFlight");
  engine().scenes().load(0);
  engine().time().setFixedDeltaTime(0.02f);  // one physics step a frame at 50 frames a second
  runFrames(static_cast<int>(ScriptedFlight::script.size()), 50.0);
  const RunTally& run = world().findByName("Flow")->getComponent<RunRecord>()->tally();
  EXPECT_FLOAT_EQ(run.bestJump, 13.6f);
  EXPECT_NEAR(run.seconds, 0.12f, 1e-5f);
}

}  // namespace
}  // namespace airtime
