// Copies of templates and scene objects: fields copied, references inside the copy remapped, others kept.
#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace airtime {
namespace {

// Builds a car tree whose fields point at nodes inside the tree and at one outside it, has the
// world copy it, and compares the copy with the original. The tests share that tree through the
// fixture: one checks values and references, one the pose under a new parent, and one that the
// copy can be freed without touching the original.
class Instantiate : public EngineTest {
 protected:
  // A template-like tree: root (AllFields) with children "wheel" (Journaled) and "body", pointing at each
  // other and at an outside node.
  Node& makeOriginal() {
    Node& outside = world().createNode("outside");
    Node& root = world().createNode("car");
    Node& wheel = root.addChild("wheel");
    Node& body = root.addChild("body");
    Journaled& j = wheel.addComponent<Journaled>();
    j.label = "wheel";
    AllFields& f = root.addComponent<AllFields>();
    f.count = 42;
    f.text = "汽车";
    f.mode = Mode::Fast;
    f.gears = {3.5f, 2.0f};
    f.target = &outside;
    f.journaled = &j;
    // Two entries lie inside the tree and one outside, so remapping has to be decided for each
    // entry and not for the list as a whole.
    f.wheels = {&wheel, &body, &outside};
    f.prefab = &root;
    f.setEnabled(false);
    wheel.setLocalPosition({1, 0, 2});
    wheel.setLayer(8);
    wheel.setTag("Wheel");
    return root;
  }
};

TEST_F(Instantiate, CopyPointsInsideItselfAndKeepsOutsideReferences) {
  Node& original = makeOriginal();
  const AllFields& from = *original.getComponent<AllFields>();
  Node& copy = world().instantiate(original, Vector3{0, 5, 0}, Quaternion::identity());

  AllFields* to = copy.getComponent<AllFields>();
  ASSERT_NE(to, nullptr);
  Node* wheel = copy.find("wheel");
  Node* body = copy.find("body");
  ASSERT_TRUE(wheel && body);

  EXPECT_EQ(to->count, 42);
  EXPECT_EQ(to->text, "汽车");
  EXPECT_EQ(to->mode, Mode::Fast);
  EXPECT_EQ(to->gears, (std::vector<float>{3.5f, 2.0f}));
  EXPECT_FALSE(to->enabled());

  EXPECT_EQ(to->journaled.get(), wheel->getComponent<Journaled>());
  EXPECT_NE(to->journaled.get(), from.journaled.get());
  EXPECT_EQ(to->prefab.get(), &copy);
  ASSERT_EQ(to->wheels.size(), 3u);
  EXPECT_EQ(to->wheels[0].get(), wheel);
  EXPECT_EQ(to->wheels[1].get(), body);
  // The outside node is a local of makeOriginal(), so the original's own target serves as the
  // expected value.
  EXPECT_EQ(to->wheels[2].get(), from.target.get());
  EXPECT_EQ(to->target.get(), from.target.get());

  EXPECT_EQ(wheel->localPosition(), (Vector3{1, 0, 2}));
  EXPECT_EQ(wheel->layer(), 8);
  EXPECT_EQ(wheel->tag(), "Wheel");
  EXPECT_EQ(wheel->getComponent<Journaled>()->label, "wheel");
  EXPECT_EQ(copy.position(), (Vector3{0, 5, 0}));
}

TEST_F(Instantiate, CopyUnderAParentKeepsItsLocalPose) {
  Node& original = makeOriginal();
  Node& parent = world().createNode("parent");
  parent.setPosition({100, 0, 0});
  Node& copy = world().instantiate(*original.find("wheel"), &parent);
  EXPECT_EQ(copy.parent(), &parent);
  // The wheel's local (1, 0, 2) is kept and added to the parent's (100, 0, 0), which gives (101,
  // 0, 2).
  EXPECT_EQ(copy.position(), (Vector3{101, 0, 2}));
}

TEST_F(Instantiate, DestroyingTheCopyLeavesTheOriginal) {
  Node& original = makeOriginal();
  Node& copy = world().instantiate(original);
  // The references are taken before the destruction because a plain pointer to the copied wheel
  // would dangle after the frame, while a Ref then tests false.
  Ref<Node> originalWheel(original.find("wheel"));
  Ref<Node> copyWheel(copy.find("wheel"));
  world().destroy(copy);
  runFrames(1);
  EXPECT_FALSE(copyWheel);
  EXPECT_TRUE(originalWheel);
  EXPECT_EQ(original.getComponent<AllFields>()->journaled.get(), originalWheel->getComponent<Journaled>());
}

}  // namespace
}  // namespace airtime
