// Contact and trigger events: begins, stays and ends, on which nodes, with what contact data.
#include <gmock/gmock.h>

#include "engine/physics/physics_fixture.h"
#include "platform/wheel_collider.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Writes each event as "node:event:other" and keeps the last collision record.
class EventLog : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  Collision lastBegin;
  int stays = 0;
  void onContactBegin(const Collision& c) override {
    lastBegin = c;
    note("begin", *c.collider);
  }
  void onContactStay(const Collision&) override { ++stays; }
  void onContactEnd(const Collision& c) override { note("end", *c.collider); }
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerStay(Collider&) override { ++stays; }
  void onTriggerExit(Collider& other) override { note("exit", other); }

 private:
  void note(const char* what, Collider& other) { lines->push_back(node().name() + ":" + what + ":" + other.node().name()); }
};

class Events : public PhysicsTest {
 protected:
  // The scene goes first: its colliders' last exits still write to lines_.
  ~Events() override { engine_.reset(); }

  EventLog& logOn(Node& node) {
    auto& log = node.addComponent<EventLog>();
    log.lines = &lines_;
    return log;
  }
  std::vector<std::string> waterLines() const {
    std::vector<std::string> found;
    for (const std::string& l : lines_)
      if (l.find("Water") != std::string::npos) found.push_back(l);
    return found;
  }
  std::vector<std::string> lines_;
};

TEST_F(Events, ContactBeginsOnceStaysEveryStepAndEnds) {
  EventLog& groundLog = logOn(ground());
  RigidBody& b = box({0, 1.0f, 0}, Vector3::one(), 1.0f);
  EventLog& boxLog = logOn(b.node());
  runSeconds(1.0);
  EXPECT_THAT(lines_, UnorderedElementsAre("Ground:begin:Box", "Box:begin:Ground"));
  EXPECT_GT(boxLog.stays, 50);
  EXPECT_EQ(boxLog.stays, groundLog.stays);

  // The record: contact points on the ground's face, normals towards the receiver, the impact speed.
  const Collision& c = boxLog.lastBegin;
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_EQ(c.collider->node().name(), "Ground");
  EXPECT_EQ(c.rigidBody, nullptr);
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.02f);
  EXPECT_EQ(c.contacts[0].thisCollider, b.node().getComponent<BoxCollider>());
  // Falling 0.5 m hits at about 3.1 m/s: the speed before the impact, not after it.
  EXPECT_NEAR(c.relativeVelocity.y, 3.1f, 0.3f);
  EXPECT_NEAR(groundLog.lastBegin.relativeVelocity.y, -3.1f, 0.3f);
  EXPECT_NEAR(groundLog.lastBegin.contacts[0].normal.y, -1.0f, 1e-3f);

  lines_.clear();
  b.setVelocity({0, 8, 0});
  runSeconds(0.2);
  EXPECT_THAT(lines_, UnorderedElementsAre("Ground:end:Box", "Box:end:Ground"));
}

TEST_F(Events, TriggerReportsToBothSidesAndNeverPushes) {
  ground();
  Node& water = world().createNode("Water");
  water.setPosition({0, 1, 0});
  auto& volume = water.addComponent<BoxCollider>();
  volume.setSize({4, 2, 4});
  volume.setTrigger(true);
  EventLog& waterLog = logOn(water);
  RigidBody& b = box({0, 5, 0}, {0.5f, 0.5f, 0.5f});
  logOn(b.node());
  runSeconds(2.0);
  EXPECT_THAT(waterLines(), UnorderedElementsAre("Water:enter:Box", "Box:enter:Water"));
  EXPECT_NEAR(b.node().position().y, 0.25f, 0.01f);  // fell through the volume onto the ground
  EXPECT_GT(waterLog.stays, 100);

  lines_.clear();
  b.node().setPosition({20, 0.25f, 0});
  runSeconds(0.05);
  EXPECT_THAT(waterLines(), UnorderedElementsAre("Water:exit:Box", "Box:exit:Water"));
}

// A wheel collider adds nothing solid to its body, yet a trigger volume sees its tyre (a sphere of its radius
// at the wheel's centre) dip in and out, and reports it as it reports any collider: the volume gets the wheel
// collider, the wheel's body gets the volume.
TEST_F(Events, TriggerVolumesSeeAWheelsTyre) {
  ground();
  Node& water = world().createNode("Water");
  water.setPosition({0, 0.65f, 0});  // up to y = 1.3
  auto& volume = water.addComponent<BoxCollider>();
  volume.setSize({10, 1.3f, 10});
  volume.setTrigger(true);
  EventLog& waterLog = logOn(water);
  // The body's box stays above the water; the wheel hangs 0.8 m below it and reaches 0.3 m beyond.
  RigidBody& car = box({0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, "Car");
  car.setUseGravity(false);
  logOn(car.node());
  Node& wheelNode = car.node().addChild("Wheel");
  wheelNode.setLocalPosition({0, -0.5f, 0});
  auto& wheel = wheelNode.addComponent<WheelCollider>();
  wheel.radius = 0.3f;
  wheel.suspensionDistance = 0.3f;
  runSeconds(0.5);
  EXPECT_THAT(waterLines(), UnorderedElementsAre("Water:enter:Wheel", "Car:enter:Water"));
  EXPECT_GT(waterLog.stays, 40);
  Bounds tyre = wheel.bounds();
  EXPECT_NEAR(tyre.center().y, 1.2f, 1e-3f);
  EXPECT_NEAR(tyre.size().x, 0.6f, 0.02f);
  // Nothing solid meets the tyre: a ray through it runs on, and the body floats as it was.
  EXPECT_FALSE(physics().raycast({0, 1.2f, -3}, Vector3::forward(), 6.0f));
  EXPECT_NEAR(car.node().position().y, 2.0f, 1e-4f);

  lines_.clear();
  car.node().setPosition({0, 3, 0});
  runSeconds(0.05);
  EXPECT_THAT(waterLines(), UnorderedElementsAre("Water:exit:Wheel", "Car:exit:Water"));
}

TEST_F(Events, ObjectsLeavingByDestructionOrDeactivationEndTheirTouches) {
  ground();
  Node& water = world().createNode("Water");
  auto& volume = water.addComponent<BoxCollider>();
  volume.setSize({10, 4, 10});
  volume.setTrigger(true);
  logOn(water);
  RigidBody& doomed = box({-2, 0.5f, 0}, Vector3::one(), 1.0f, "Doomed");
  RigidBody& hidden = box({2, 0.5f, 0}, Vector3::one(), 1.0f, "Hidden");
  runSeconds(0.5);
  lines_.clear();

  world().destroy(doomed.node());
  hidden.node().setActive(false);
  runSeconds(0.5);
  EXPECT_THAT(lines_, UnorderedElementsAre("Water:exit:Doomed", "Water:exit:Hidden"));
  EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "Water:exit:Hidden"), 1);

  lines_.clear();
  hidden.node().setActive(true);
  runSeconds(0.1);
  EXPECT_THAT(lines_, ElementsAre("Water:enter:Hidden"));
}

TEST_F(Events, StaticSceneryDoesNotTouchItself) {
  EventLog& groundLog = logOn(ground());
  Node& wall = world().createNode("Wall");
  wall.setPosition({0, 1, 0});
  wall.addComponent<BoxCollider>().setSize({1, 2, 1});
  logOn(wall);
  runSeconds(0.5);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(groundLog.stays, 0);
}

}  // namespace
}  // namespace airtime
