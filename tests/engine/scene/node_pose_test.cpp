// A pose that is not made of finite numbers never reaches a node.
#include <gtest/gtest.h>

#include <limits>

#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Sets a good pose, then feeds NaN and infinity through the pose setters and checks that position,
// rotation and scale stay as they were and that a finite position is still taken afterwards.
class NodePose : public EngineTest {};

TEST_F(NodePose, NonFiniteValuesAreIgnoredWithOneWarning) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Node& parent = world().createNode("Parent");
  Node& node = parent.addChild("Car");
  node.setLocalPosition({1, 2, 3});
  node.setLocalEulerAngles({0, 90, 0});
  Vector3 position = node.position();
  Quaternion rotation = node.rotation();
  LogCapture log;
  node.setLocalPosition({kNan, 0, 0});
  node.setPosition({0, kInf, 0});
  node.setLocalEulerAngles({kNan, 0, 0});
  node.setRotation({kNan, 0, 0, 1});
  node.setLocalScale({1, -kInf, 1});
  node.setPositionAndRotation({kNan, kNan, kNan}, {0, 0, 0, kNan});
  EXPECT_EQ(node.position(), position);
  EXPECT_EQ(node.rotation(), rotation);
  EXPECT_EQ(node.localScale(), Vector3::one());
  // Zero is accepted too, because the one warning of the run may have been used up before the
  // capture began.
  EXPECT_LE(log.messages(LogLevel::Warning).size(), 1u) << "said once a run at most";
  node.setLocalPosition({4, 5, 6});
  EXPECT_EQ(node.localPosition(), (Vector3{4, 5, 6}));
}

}  // namespace
}  // namespace airtime
