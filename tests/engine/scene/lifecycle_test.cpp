// When components receive their hooks: creation, activation, instantiation, ordering and destruction.
#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using Strings = std::vector<std::string>;

// Fields are set before the component joins the node, as a scene file does.
Journaled& addJournaled(Node& node, std::string label, int order = 0) {
  auto j = std::make_unique<Journaled>();
  // The fields have to be set first: on an active node attach() runs the create and enable hooks
  // at once, and they write the label to the journal.
  j->label = std::move(label);
  j->order = order;
  // attach() takes over the pointer, so the reference is taken while j still owns the component.
  Journaled& ref = *j;
  node.attach(std::move(j));
  return ref;
}

// Journaled components write lines such as "a:enable" to the journal, and many tests clear it
// after their setup so that the list they compare holds just the steps under test.
class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, CreatedObjectIsCreatedAndEnabledAtOnceAndStartsBeforeItsFirstStep) {
  Node& node = world().createNode("thing");
  addJournaled(node, "a");
  EXPECT_THAT(journal(), ElementsAre("a:create", "a:enable"));

  journal().clear();
  // With this step length the single frame is expected to hold exactly one physics step, and start
  // comes ahead of it.
  world().time().setFixedDeltaTime(1.0f / 60.0f);
  runFrames(1);
  EXPECT_THAT(journal(), ElementsAre("a:start", "a:physics", "a:frame", "a:gui"));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndIsCreatedOnlyOnce) {
  Node& node = world().createNode("thing");
  node.setActive(false);
  addJournaled(node, "a");
  runFrames(2);
  EXPECT_TRUE(journal().empty());

  node.setActive(true);
  // Two activations give two enables but one create, since create belongs to the component's first
  // activation and is not repeated.
  node.setActive(false);
  node.setActive(true);
  EXPECT_THAT(journal(), ElementsAre("a:create", "a:enable", "a:disable", "a:enable"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStartedUntilEnabled) {
  Node& node = world().createNode("thing");
  node.setActive(false);
  Journaled& a = addJournaled(node, "a");
  // The component joins enabled, so it is switched off while the node is still inactive and before
  // any hook can run.
  a.setEnabled(false);
  node.setActive(true);
  runFrames(1);
  EXPECT_THAT(journal(), ElementsAre("a:create"));

  journal().clear();
  a.setEnabled(true);
  world().time().setFixedDeltaTime(1.0f);  // no physics step in the next frame
  runFrames(1);
  EXPECT_THAT(journal(), ElementsAre("a:enable", "a:start", "a:frame", "a:gui"));
}

TEST_F(Lifecycle, ParentActivationReachesComponentsBelow) {
  Node& parent = world().createNode("parent");
  Node& child = parent.addChild("child");
  addJournaled(child, "c");
  journal().clear();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  // The child's own flag never changed, so raising the parent again is enough to bring its
  // component back.
  parent.setActive(true);
  EXPECT_THAT(journal(), ElementsAre("c:disable", "c:enable"));
}

TEST_F(Lifecycle, InstantiatedTreeRunsCreateAndEnableForEveryComponentBeforeReturning) {
  Node& original = world().createNode("original");
  original.setActive(false);  // an inactive original stays quiet; its copy is made active
  addJournaled(original, "root");
  addJournaled(original.addChild("child"), "child");
  journal().clear();

  Node& copy = world().instantiate(original, Vector3{1, 2, 3}, Quaternion::identity());
  copy.setActive(true);
  // Create and enable run as a pair for one component before the next one gets either, parent
  // ahead of child.
  EXPECT_THAT(journal(), ElementsAre("root:create", "root:enable", "child:create", "child:enable"));
  EXPECT_EQ(copy.position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(copy.find("child")->name(), "child");
}

TEST_F(Lifecycle, HooksRunByExecutionOrderThenCreationOrder) {
  Node& node = world().createNode("thing");
  // Attached as 50, -10, -10, then 0 on another node: the lowest order runs first across nodes,
  // and the tie at -10 goes to the one created first.
  addJournaled(node, "late", 50);
  addJournaled(node, "first", -10);
  addJournaled(node, "second", -10);
  addJournaled(world().createNode("other"), "middle", 0);
  journal().clear();
  world().time().setFixedDeltaTime(1.0f);
  runFrames(1);
  std::vector<std::string> frames;
  for (const std::string& line : journal())
    if (line.ends_with(":frame")) frames.push_back(line);
  EXPECT_THAT(frames, ElementsAre("first:frame", "second:frame", "middle:frame", "late:frame"));
}

TEST_F(Lifecycle, DestroyedObjectStaysUntilTheEndOfTheFrameThenTestsAbsent) {
  Node& parent = world().createNode("parent");
  Node& child = parent.addChild("child");
  Journaled& component = addJournaled(child, "c");
  Ref<Node> parentRef(parent), childRef(child);
  Ref<Journaled> componentRef(component);
  journal().clear();

  world().destroy(parent);
  EXPECT_TRUE(parentRef && childRef && componentRef);
  EXPECT_TRUE(journal().empty());

  // Destruction takes effect as this frame closes. The component was destroyed before its first
  // frame, so the journal shows neither a start nor a frame hook for it.
  runFrames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(componentRef.get(), nullptr);
  EXPECT_THAT(journal(), ElementsAre("c:disable", "c:destroy"));
  EXPECT_EQ(world().findByName("parent"), nullptr);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsNode) {
  Node& node = world().createNode("thing");
  Journaled& a = addJournaled(node, "a");
  addJournaled(node, "b");
  Ref<Journaled> aRef(a);
  world().destroy(a);
  runFrames(1);
  EXPECT_FALSE(aRef);
  ASSERT_EQ(node.componentCount(), 1u);
  EXPECT_EQ(node.getComponent<Journaled>()->label, "b");
}

TEST_F(Lifecycle, ComponentLookupsFollowComponentsJoiningAndLeaving) {
  Node& node = world().createNode("thing");
  EXPECT_EQ(node.getComponent<Journaled>(), nullptr);
  Journaled& a = addJournaled(node, "a");
  EXPECT_EQ(node.getComponent<Journaled>(), &a);
  EXPECT_EQ(node.getComponent<Component>(), &a);
  world().destroy(a);
  runFrames(1);
  // The lookup for Journaled gave null, then the component, and must now give null again, so an
  // answer found earlier must not outlive a change of the node's components.
  EXPECT_EQ(node.getComponent<Journaled>(), nullptr);
  EXPECT_EQ(node.getComponent<Component>(), nullptr);
}

// Step hooks reach a class that has them from its base as well as one that declares its own.
class PhysicsStepCounter : public Component {
 public:
  void onPhysicsStep() override { ++steps; }
  int steps = 0;
};
// Overrides nothing itself, so its hook can be found only through the base class.
class CountingByItsBase final : public PhysicsStepCounter {};
class FramesOnly final : public Component {
 public:
  void onFrame() override { ++frames; }
  int frames = 0;
};

TEST_F(Lifecycle, StepHooksReachClassesThatHaveThemFromABase) {
  world().time().setFixedDeltaTime(0.01f);
  Node& node = world().createNode("thing");
  auto& inherited = node.addComponent<CountingByItsBase>();
  auto& own = node.addComponent<PhysicsStepCounter>();
  auto& frames = node.addComponent<FramesOnly>();
  runFrames(3);
  // How many steps fit into three frames is left open; what counts is that both classes got the
  // same number.
  EXPECT_GT(own.steps, 0);
  EXPECT_EQ(inherited.steps, own.steps);
  EXPECT_EQ(frames.frames, 3);
}

// A component that destroys another one in its frame hook: the victim gets no more hooks that frame.
class Destroyer : public Component {
 public:
  Ref<Component> victim;
  // Far below the victim's 0, so the destroyer's frame hook runs ahead of the victim's.
  int executionOrder() const override { return -1000; }
  void onFrame() override {
    if (victim) world().destroy(*victim);
  }
};

TEST_F(Lifecycle, ObjectDestroyedDuringAFrameGetsNoFurtherHooks) {
  Node& node = world().createNode("thing");
  Journaled& victim = addJournaled(node, "v");
  Destroyer& destroyer = node.addComponent<Destroyer>();
  world().time().setFixedDeltaTime(1.0f);
  // The victim's start and first frame are used up here, while the destroyer has no victim yet;
  // the next frame can then show that its frame and gui hooks are missing.
  runFrames(1);
  journal().clear();
  destroyer.victim = &victim;
  runFrames(1);
  EXPECT_THAT(journal(), ElementsAre("v:disable", "v:destroy"));
}

TEST_F(Lifecycle, FindsActiveObjectsByNameAndFirstActiveComponentByType) {
  Node& hidden = world().createNode("target");
  // The inactive namesake is created first, so a search that ignored activity would return it
  // instead of the child of holder.
  hidden.setActive(false);
  addJournaled(hidden, "hidden");
  Node& shown = world().createNode("holder");
  Node& target = shown.addChild("target");
  addJournaled(target, "shown");

  EXPECT_EQ(world().findByName("target"), &target);
  EXPECT_EQ(world().findByName("nobody"), nullptr);
  ASSERT_NE(world().findFirstActive<Journaled>(), nullptr);
  EXPECT_EQ(world().findFirstActive<Journaled>()->label, "shown");
  EXPECT_EQ(world().findFirstActive<AllFields>(), nullptr);
  EXPECT_EQ(shown.getComponentInChildren<Journaled>()->label, "shown");
  // The search upwards begins at the node itself: holder has no Journaled of its own.
  EXPECT_EQ(target.getComponentInParent<Journaled>()->label, "shown");
  EXPECT_EQ(hidden.getComponentInChildren<Journaled>(), nullptr);
  EXPECT_EQ(hidden.getComponentInChildren<Journaled>(true)->label, "hidden");
}

// A class below Journaled: the registry finds it among Journaled ones too.
class LoudJournaled : public Journaled {};

// The labels of the live Journaled components as the world's registry lists them.
Strings liveLabels(World& world) {
  Strings labels;
  for (Journaled* j : world.liveComponents<Journaled>()) labels.push_back(j->label);
  return labels;
}

TEST_F(Lifecycle, RegistryOfLiveComponentsFollowsLivenessAndKeepsTreeOrder) {
  Node& first = world().createNode("first");
  Journaled& late = addJournaled(first, "late");
  late.setEnabled(false);
  Node& second = world().createNode("second");
  addJournaled(second, "second");
  Node& child = second.addChild("child");
  auto loud = std::make_unique<LoudJournaled>();
  loud->label = "loud";
  child.attach(std::move(loud));
  // Attached after loud but listed before it, because a node's own components come ahead of those
  // of its children.
  addJournaled(second, "second too");
  EXPECT_THAT(liveLabels(world()), ElementsAre("second", "second too", "loud"));

  late.setEnabled(true);  // live last, first in the tree
  EXPECT_THAT(liveLabels(world()), ElementsAre("late", "second", "second too", "loud"));
  EXPECT_EQ(world().findFirstActive<Journaled>(), &late);
  EXPECT_EQ(world().findFirstActive<LoudJournaled>()->label, "loud");
  EXPECT_EQ(world().countLive<Journaled>(), 4u);

  first.setParent(&child);  // moving in the tree moves it in the list
  EXPECT_THAT(liveLabels(world()), ElementsAre("second", "second too", "loud", "late"));
  // first now hangs below child, so switching child off takes both loud and late out of the list.
  child.setActive(false);
  EXPECT_THAT(liveLabels(world()), ElementsAre("second", "second too"));
  child.setActive(true);
  world().destroy(second.component(0));  // leaves at once, though it is freed at the end of the frame
  EXPECT_THAT(liveLabels(world()), ElementsAre("second too", "loud", "late"));
  // The whole subtree leaves the list at once, first with its late component included; the frame
  // that frees them changes nothing more.
  world().destroy(child);
  EXPECT_THAT(liveLabels(world()), ElementsAre("second too"));
  runFrames(1);
  EXPECT_THAT(liveLabels(world()), ElementsAre("second too"));
  EXPECT_EQ(world().countLive<LoudJournaled>(), 0u);
  EXPECT_EQ(world().findFirstActive<AllFields>(), nullptr);
}

TEST_F(Lifecycle, LayoutVersionGrowsWhenComponentsOrParentsChangeAndOnlyThen) {
  Node& a = world().createNode("a");
  Node& b = world().createNode("b");
  Journaled& j = addJournaled(a, "j");
  std::uint64_t before = world().layoutVersion();
  a.setPosition({1, 2, 3});
  j.setEnabled(false);
  a.setActive(false);
  EXPECT_EQ(world().layoutVersion(), before);  // poses and liveness are not layout

  auto grows = [&](const char* what, auto change) {
    std::uint64_t v = world().layoutVersion();
    change();
    EXPECT_GT(world().layoutVersion(), v) << what;
  };
  grows("a component added", [&] { addJournaled(b, "k"); });
  grows("a parent changed", [&] { b.setParent(&a); });
  // Freeing happens at the end of a frame, so the change has to include one for the version to be
  // compared after it.
  grows("a component freed", [&] {
    world().destroy(j);
    runFrames(1);
  });
  grows("a node freed", [&] {
    world().destroy(b);
    runFrames(1);
  });
  // a has lost both its component and its child by now, so copying a bare node must count as well.
  grows("a tree instantiated", [&] { world().instantiate(a); });
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivation) {
  Node& a = world().createNode("a");
  a.setPosition({10, 0, 0});
  a.setRotation(euler(0, 90, 0));
  Node& b = world().createNode("b");
  b.setPosition({10, 0, 5});
  addJournaled(b, "b");
  a.setActive(false);
  journal().clear();

  b.setParent(&a);
  EXPECT_NEAR(distance(b.position(), {10, 0, 5}), 0.0f, 1e-5f);
  EXPECT_NEAR(distance(b.localPosition(), {-5, 0, 0}), 0.0f, 1e-5f);  // world +z is a's left
  // b's own flag stays on; it is disabled because its new parent is inactive, and findByName()
  // passes over it for the same reason.
  EXPECT_THAT(journal(), ElementsAre("b:disable"));
  EXPECT_EQ(world().findByName("b"), nullptr);
}

}  // namespace
}  // namespace airtime
