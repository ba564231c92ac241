// The vehicle watcher: followers on the listed nodes are pointed at the hub's vehicle once each time a vehicle
// appears or is replaced.
#include <gtest/gtest.h>

#include <vector>

#include "flow/vehicle_follower.h"
#include "flow/vehicle_watcher.h"
#include "input/control_script.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

class RecordingFollower : public Component, public VehicleFollower {
 public:
  void followVehicle(Node& vehicle) override { followed.push_back(&vehicle); }
  std::vector<Node*> followed;
};

class VehicleWatcherTest : public EngineTest {
 protected:
  void SetUp() override {
    hub_ = &world().createNode("Hub").addComponent<ControlScript>();
    Node& listed = world().createNode("Listed");
    first_ = &listed.addComponent<RecordingFollower>();
    second_ = &listed.addComponent<RecordingFollower>();
    unlisted_ = &world().createNode("Unlisted").addComponent<RecordingFollower>();
    watcher_ = &world().createNode("Watcher").addComponent<VehicleWatcher>();
    watcher_->followers = {&listed, nullptr};  // an empty entry is skipped
  }

  ControlScript* hub_ = nullptr;
  RecordingFollower* first_ = nullptr;
  RecordingFollower* second_ = nullptr;
  RecordingFollower* unlisted_ = nullptr;
  VehicleWatcher* watcher_ = nullptr;
};

TEST_F(VehicleWatcherTest, PointsListedFollowersAtEachVehicleThatAppearsOnce) {
  Node& car = world().createNode("Car");
  Node& other = world().createNode("Other Car");
  struct {
    const char* what;
    Node* vehicle;                // the hub's vehicle during the frames
    std::vector<Node*> followed;  // by each listed follower so far
  } cases[] = {
      {"no vehicle yet", nullptr, {}},
      {"a vehicle appears", &car, {&car}},
      {"the same vehicle stays", &car, {&car}},
      {"it is replaced", &other, {&car, &other}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hub_->newVehicle = c.vehicle;
    runFrames(3);
    EXPECT_EQ(first_->followed, c.followed);
    EXPECT_EQ(second_->followed, c.followed);
    EXPECT_TRUE(unlisted_->followed.empty());
  }
  EXPECT_EQ(watcher_->hub.get(), hub_);  // found at start, as none was set
}

}  // namespace
}  // namespace airtime
