// Scene state machines: steps run in order on entry, events move the machine, waiting steps hold the rest,
// the forwarders turn clicks and trigger volumes into events, and a machine that names what is not there
// fails its scene's load.
#include <gmock/gmock.h>

#include <string>

#include "platform/physics.h"
#include "platform/state_machine.h"
#include "platform/ui.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each test writes its scene as JSON, enters the start states through start(), then drives the
// machines with sendEvent() or frames. The shared evidence is journal(): a JournalStep adds
// "label:enter" when it is entered and "label:exit" when it is left unfinished, so the order of
// entries shows the order in which steps ran.
class StateMachines : public EngineTest {
 protected:
  // Loads `nodes` (the scene's node list) as the only scene and runs its first frame.
  void start(const std::string& nodes) {
    // The caller passes only the JSON array of nodes; the scene object around it is added here, so
    // `nodes` must keep its own square brackets.
    writeAsset("scenes/flow.json", R"({"scene": "Flow", "nodes": )" + nodes + "}");
    writeAsset("build.json", R"({"scenes": [{"name": "Flow", "file": "scenes/flow.json"}]})");
    // load(0) asks for the first scene listed in build.json, and processRequests() carries the
    // request out now, so that the error can be checked before a frame runs.
    engine().scenes().load(0);
    engine().scenes().processRequests();
    ASSERT_EQ(engine().scenes().lastError(), "");
    // Cleared between load and first frame: the start states are entered in that frame, so the
    // journal a test sees begins with their steps.
    journal().clear();
    runFrames(1);
  }
  // The node must exist and carry a StateMachine, since both lookups are dereferenced without a
  // check.
  StateMachine& machine(const char* node) { return *world().findByName(node)->getComponent<StateMachine>(); }
  // `state` and `index` count from 0 in the order written in the scene. The cast is unchecked, so
  // the step at that place must be a JournalStep.
  JournalStep& step(const char* node, std::size_t state, std::size_t index) {
    return static_cast<JournalStep&>(*machine(node).states[state].steps[index]);
  }
};

TEST_F(StateMachines, StepsRunInOrderOnEntryAndEventsWithATransitionMoveTheMachine) {
  // Steps refer to the door by its "id", while "name" is what findByName() looks up. The SetActive
  // in "Opened" leaves out "active" and switches the door on, so true is the default.
  start(R"([{"id": "door", "name": "Door"},
    {"name": "Flow", "components": [{"type": "StateMachine", "states": [
      {"name": "Closed", "steps": [{"type": "JournalStep", "label": "a"},
                                   {"type": "SetActive", "object": "door", "active": false},
                                   {"type": "JournalStep", "label": "b"}],
       "transitions": [{"event": "Open", "to": "Opened"}]},
      {"name": "Opened", "steps": [{"type": "SetActive", "object": "door"}, {"type": "JournalStep", "label": "c"}],
       "transitions": [{"event": "Close", "to": "Closed"}]}]}]}])");
  StateMachine& flow = machine("Flow");
  EXPECT_EQ(flow.currentState(), "Closed");  // no start state named: the first
  EXPECT_THAT(journal(), ElementsAre("a:enter", "b:enter"));
  // root(0) is the door, the first node in the list. It is looked up by position here while it is
  // inactive.
  EXPECT_FALSE(engine().scene().root(0).activeSelf());

  journal().clear();
  // "Close" is a known event, but only "Opened" lists it. An event counts only if the current
  // state has a transition for it; otherwise nothing moves and no step runs again.
  flow.sendEvent("Close");  // no transition for it from here
  flow.sendEvent("Nonsense");
  EXPECT_EQ(flow.currentState(), "Closed");
  EXPECT_TRUE(journal().empty());

  long long frame = engine().time().frameCount();
  flow.sendEvent("Open");
  EXPECT_EQ(flow.currentState(), "Opened");  // at once, in the same frame
  // sendEvent() leaves the old state, enters the new one and runs its steps before it returns, so
  // the checks below need no frame in between.
  EXPECT_EQ(engine().time().frameCount(), frame);
  EXPECT_THAT(journal(), ElementsAre("c:enter"));
  EXPECT_TRUE(engine().scene().root(0).activeSelf());
}

TEST_F(StateMachines, AnEventFromAStepIsTakenWhenTheStepReturnsAndSkipsTheStatesLaterSteps) {
  // "startState" beats the order of the list, so "Unused" is never entered. In "A", a1 runs, then
  // "Go" is sent and the machine moves to "B" before a2 gets its turn. In "B" the event matches no
  // transition, so b still runs. The journal is therefore a1, b.
  start(R"([{"name": "Flow", "components": [{"type": "StateMachine", "startState": "A", "states": [
      {"name": "Unused"},
      {"name": "A", "steps": [{"type": "JournalStep", "label": "a1"}, {"type": "SendEvent", "event": "Go"},
                              {"type": "JournalStep", "label": "a2"}],
       "transitions": [{"event": "Go", "to": "B"}]},
      {"name": "B", "steps": [{"type": "SendEvent", "event": "Nothing here"}, {"type": "JournalStep", "label": "b"}]}]}]}])");
  EXPECT_EQ(machine("Flow").currentState(), "B");
  // An event without a transition leaves the state's later steps to run.
  EXPECT_THAT(journal(), ElementsAre("a1:enter", "b:enter"));
}

TEST_F(StateMachines, AStepThatWaitsHoldsTheLaterStepsAndIsLeftWhenAnEventMovesOn) {
  // A JournalStep with "holds" stays unfinished after it is entered, until the test calls
  // release() on it. "Waiting" also has a transition to itself, which is used below to run its
  // steps a second time.
  start(R"([{"name": "Flow", "components": [{"type": "StateMachine", "states": [
      {"name": "Waiting", "steps": [{"type": "JournalStep", "label": "hold", "holds": true},
                                    {"type": "JournalStep", "label": "after"}],
       "transitions": [{"event": "Skip", "to": "Elsewhere"}, {"event": "Again", "to": "Waiting"}]},
      {"name": "Elsewhere", "transitions": [{"event": "Back", "to": "Waiting"}]}]}]}])");
  // Five more frames change nothing: time alone does not finish a held step, so "after" must not
  // appear yet.
  runFrames(5);
  EXPECT_THAT(journal(), ElementsAre("hold:enter"));
  step("Flow", 0, 0).release();  // finishing later runs the rest at once
  EXPECT_THAT(journal(), ElementsAre("hold:enter", "after:enter"));

  journal().clear();
  // The hold step had already finished, so leaving "Waiting" this time logs no exit. The second
  // entry holds again and keeps "after" back; "Skip" then leaves that unfinished step, and this is
  // the one "hold:exit" in the journal.
  machine("Flow").sendEvent("Again");  // entering the same state again runs its steps again
  machine("Flow").sendEvent("Skip");
  EXPECT_EQ(machine("Flow").currentState(), "Elsewhere");
  EXPECT_THAT(journal(), ElementsAre("hold:enter", "hold:exit"));
  // Without this rule the late release would run "after" for a state the machine is no longer in.
  // The journal has to stay as it was.
  step("Flow", 0, 0).release();  // a step left behind finishes nothing
  EXPECT_EQ(machine("Flow").currentState(), "Elsewhere");
  EXPECT_THAT(journal(), ElementsAre("hold:enter", "hold:exit"));
}

TEST_F(StateMachines, WaitStepsCountGameTimeOrRealTime) {
  // Two machines with the same half-second wait, differing only in "realTime", so that a change of
  // time scale must separate them.
  start(R"([
    {"name": "Game Time", "components": [{"type": "StateMachine", "states": [
      {"name": "W", "steps": [{"type": "Wait", "seconds": 0.5}, {"type": "JournalStep", "label": "game"}]}]}]},
    {"name": "Real Time", "components": [{"type": "StateMachine", "states": [
      {"name": "W", "steps": [{"type": "Wait", "seconds": 0.5, "realTime": true}, {"type": "JournalStep", "label": "real"}]}]}]}])");
  // start() has already run the first frame, so both waits have begun when the time scale drops to
  // 0.
  engine().time().setTimeScale(0.0f);  // paused from the first frame on
  // The two runs bracket the end of the wait: 28 frames after the first are too few for half a
  // second, 28 + 3 = 31 are enough. The margin keeps the test clear of the exact frame on which
  // the wait ends.
  runFrames(28);
  EXPECT_TRUE(journal().empty());
  runFrames(3);  // half a second of real time since the waits began
  EXPECT_THAT(journal(), ElementsAre("real:enter"));
  engine().time().setTimeScale(1.0f);
  // None of the 31 paused frames counted for the game-time wait, so it needs a run of its own now
  // that the scale is 1 again.
  runFrames(31);
  EXPECT_THAT(journal(), ElementsAre("real:enter", "game:enter"));
}

TEST_F(StateMachines, EventsBeforeTheStartWaitForTheStartStatesSteps) {
  // Written out by hand instead of through start(), because start() runs the first frame and this
  // test needs the moment between load and that frame.
  writeAsset("scenes/flow.json", R"({"nodes": [{"name": "Flow", "components": [{"type": "StateMachine", "states": [
      {"name": "Start", "steps": [{"type": "JournalStep", "label": "start"}],
       "transitions": [{"event": "Go", "to": "Next"}]},
      {"name": "Next", "steps": [{"type": "JournalStep", "label": "next"}]}]}]}]})");
  writeAsset("build.json", R"({"scenes": [{"name": "Flow", "file": "scenes/flow.json"}]})");
  engine().scenes().load(0);
  engine().scenes().processRequests();
  journal().clear();
  // The machine has not entered a state yet, so there is no transition to look up. The event must
  // be kept, not dropped as one without a transition would be.
  machine("Flow").sendEvent("Go");
  EXPECT_EQ(machine("Flow").currentState(), "");
  // This one frame enters "Start", runs its step and only then takes the kept "Go", which is why
  // "start:enter" comes before "next:enter".
  runFrames(1);
  EXPECT_EQ(machine("Flow").currentState(), "Next");
  EXPECT_THAT(journal(), ElementsAre("start:enter", "next:enter"));
}

TEST_F(StateMachines, AMachineThatGoesRoundInALoopStopsAndSaysSo) {
  // The capture has to exist before start(), since the loop runs and is reported during the first
  // frame inside it.
  LogCapture log;
  // Each state sends "Go" on entry, and "Go" leads to the other state. With moves made at once,
  // this would never return without a limit on moves in a row.
  start(R"([{"name": "Flow", "components": [{"type": "StateMachine", "states": [
      {"name": "Ping", "steps": [{"type": "SendEvent", "event": "Go"}], "transitions": [{"event": "Go", "to": "Pong"}]},
      {"name": "Pong", "steps": [{"type": "SendEvent", "event": "Go"}], "transitions": [{"event": "Go", "to": "Ping"}]}]}]}])");
  // The expected text stops before the name of the state, so the test fixes the limit of 64 but
  // not which of the two states the machine ends in.
  EXPECT_THAT(log.messages(LogLevel::Error),
              ElementsAre(HasSubstr("state machine \"Flow\" moved 64 times in a row; it stops in state")));
  // The error count must stay at 1: a stopped machine does not take up the loop again in later
  // frames.
  runFrames(2);  // and the game goes on
  EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
}

TEST_F(StateMachines, AnotherMachinesEventsAndTheLiveListOfMachines) {
  // A SendEvent step with "machine" sends to the machine on the node with that id; without it, as
  // in the tests above, the event goes to the step's own machine.
  start(R"([
    {"id": "lamp", "name": "Lamp", "components": [{"type": "StateMachine", "states": [
      {"name": "Off", "transitions": [{"event": "Switch", "to": "On"}]}, {"name": "On"}]}]},
    {"name": "Switch", "components": [{"type": "StateMachine", "states": [
      {"name": "Idle", "transitions": [{"event": "Press", "to": "Pressed"}]},
      {"name": "Pressed", "steps": [{"type": "SendEvent", "event": "Switch", "machine": "lamp"}]}]}]}])");
  // One call crosses both machines: "Press" enters "Pressed", whose step sends "Switch" to the
  // lamp, and the lamp is "On" before the call returns.
  machine("Switch").sendEvent("Press");
  EXPECT_EQ(machine("Lamp").currentState(), "On");

  // The list is read afresh on each call, so the same lambda shows it before and after the lamp is
  // switched off.
  auto names = [this] {
    std::vector<std::string> found;
    for (const StateMachine* m : engine().scene().stateMachines().all()) found.push_back(m->name());
    return found;
  };
  EXPECT_THAT(names(), ElementsAre("Lamp", "Switch"));
  // No frame runs between this and the check: a machine leaves the live list as soon as its node
  // is deactivated.
  world().findByName("Lamp")->setActive(false);
  EXPECT_THAT(names(), ElementsAre("Switch"));
}

TEST_F(StateMachines, ACopyOfATemplateGetsItsOwnStatesWithReferencesIntoTheCopy) {
  // "bulb" is an id inside the template, so both copies carry the same reference in their steps.
  // Each must resolve it to its own child, not to the template's or the other copy's.
  writeAsset("templates/blinker.json", R"({"template": "Blinker", "root": {"name": "Blinker",
    "components": [{"type": "StateMachine", "states": [
      {"name": "Dark", "steps": [{"type": "SetActive", "object": "bulb", "active": false}],
       "transitions": [{"event": "Light", "to": "Lit"}]},
      {"name": "Lit", "steps": [{"type": "SetActive", "object": "bulb"}, {"type": "JournalStep", "label": "lit"}]}]}],
    "children": [{"id": "bulb", "name": "Bulb"}]}})");
  start(R"([{"instance": "templates/blinker.json", "name": "First"},
            {"instance": "templates/blinker.json", "name": "Second"}])");
  Node& first = *world().findByName("First");
  Node& second = *world().findByName("Second");
  EXPECT_FALSE(first.find("Bulb")->activeSelf());
  EXPECT_FALSE(second.find("Bulb")->activeSelf());
  // Only the first copy gets the event. If the copies shared states or references, the second bulb
  // would light too or the second machine would leave "Dark".
  first.getComponent<StateMachine>()->sendEvent("Light");
  EXPECT_TRUE(first.find("Bulb")->activeSelf());
  EXPECT_FALSE(second.find("Bulb")->activeSelf());
  EXPECT_EQ(second.getComponent<StateMachine>()->currentState(), "Dark");
  EXPECT_THAT(journal(), ElementsAre("lit:enter"));
}

TEST_F(StateMachines, ClickAndTriggerForwardersSendTheirEvents) {
  // The click forwarder names no machine and finds the one on an ancestor; the trigger forwarders
  // sit outside that tree, so they name "flow". Their layerMask 512 is 1 << 9, which lets through
  // layer 9 alone: "Ball" is on it, "Ignored Ball" is not.
  start(R"([
    {"id": "flow", "name": "Flow", "components": [{"type": "StateMachine", "states": [
      {"name": "Ready", "transitions": [{"event": "Clicked", "to": "Clicked"}]},
      {"name": "Clicked", "transitions": [{"event": "In", "to": "Inside"}]},
      {"name": "Inside", "transitions": [{"event": "Out", "to": "Outside"}]},
      {"name": "Outside"}]}],
     "children": [
       {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
         {"name": "Button", "components": [{"type": "Button"}, {"type": "ClickForwarder", "event": "Clicked"}]}]}]},
    {"name": "Volume", "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]},
       {"type": "TriggerEnterForwarder", "event": "In", "machine": "flow", "layerMask": 512},
       {"type": "TriggerExitForwarder", "event": "Out", "machine": "flow", "layerMask": 512}]},
    {"name": "Ignored Ball", "position": [0, 2, 0], "components": [
       {"type": "RigidBody"}, {"type": "SphereCollider", "radius": 0.4}]},
    {"name": "Ball", "layer": 9, "position": [0, 4, 0], "components": [
       {"type": "RigidBody"}, {"type": "SphereCollider", "radius": 0.4}]}])");
  StateMachine& flow = machine("Flow");
  std::vector<std::string> seenByHandlers;
  // The handler notes the machine's state at the moment it is called, so "Ball in Inside" proves
  // that the forwarder sends its event before it calls its handlers.
  world().findByName("Volume")->getComponent<TriggerEnterForwarder>()->handlers.add(
      [&](Collider& other) { seenByHandlers.push_back(other.node().name() + " in " + flow.currentState()); });

  ASSERT_TRUE(world().findByName("Button")->getComponent<Button>()->click());  // the machine above it
  EXPECT_EQ(flow.currentState(), "Clicked");
  std::vector<std::string> states;
  // Both balls start above the volume, at heights 2 and 4, and these frames give them time to fall
  // through it.
  for (int frame = 0; frame < 120; ++frame) {
    runFrames(1);
    // Only changes are recorded, so 120 frames shrink to the path of states. A wrongly forwarded
    // first ball would not alter this path, which is why seenByHandlers is checked as well.
    if (states.empty() || states.back() != flow.currentState()) states.push_back(flow.currentState());
  }
  // The ball on layer 0 fell through first, unforwarded; the handlers heard after the machine had moved.
  EXPECT_THAT(states, ElementsAre("Clicked", "Inside", "Outside"));
  EXPECT_THAT(seenByHandlers, ElementsAre("Ball in Inside"));
}

// One faulty component and the error it must cause. The table below has one fault per row, so the
// expected line cannot depend on which fault is found first.
struct BadMachine {
  const char* what;
  const char* component;  // the StateMachine (or another component) as written in the scene file
  // Starts with the path to the fault, with list positions counted from 0. "/nodes/1/components/0"
  // is the tested component: "Thing" is node 0, "Flow" is node 1.
  const char* error;      // the load error after the file name
};

TEST_F(StateMachines, AMachineNamingWhatIsNotThereFailsItsScenesLoadInOneLine) {
  const BadMachine cases[] = {
      {"a transition to a missing state",
       R"({"type": "StateMachine", "states": [{"name": "A", "transitions": [{"event": "Go", "to": "Nowhere"}]}]})",
       "/nodes/1/components/0/states/0/transitions/0/to: no state named \"Nowhere\" in this machine"},
      {"a missing start state", R"({"type": "StateMachine", "startState": "Z", "states": [{"name": "A"}]})",
       "/nodes/1/components/0/startState: no state named \"Z\" in this machine"},
      {"no states", R"({"type": "StateMachine"})", "/nodes/1/components/0/states: a state machine needs at least one state"},
      {"a state named twice", R"({"type": "StateMachine", "states": [{"name": "A"}, {"name": "A"}]})",
       "/nodes/1/components/0/states/1/name: state \"A\" is named twice"},
      {"two transitions for one event",
       R"({"type": "StateMachine", "states": [{"name": "A", "transitions": [{"event": "E", "to": "A"}, {"event": "E", "to": "A"}]}]})",
       "/nodes/1/components/0/states/0/transitions/1/event: state \"A\" has two transitions for \"E\""},
      {"a missing object",
       R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"type": "SetActive", "object": "ghost"}]}]})",
       "/nodes/1/components/0/states/0/steps/0/object: no node with id \"ghost\" in this file"},
      {"a step without its object",
       R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"type": "SetActive"}]}]})",
       "/nodes/1/components/0/states/0/steps/0/object: a SetActive step needs an object"},
      {"a component the object does not have",
       R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"type": "SetEnabled", "object": "thing", "component": "Camera"}]}]})",
       "/nodes/1/components/0/states/0/steps/0/component: object 'Thing' has no component \"Camera\""},
      {"an event target that is no machine",
       R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"type": "SendEvent", "event": "E", "machine": "thing"}]}]})",
       "/nodes/1/components/0/states/0/steps/0/machine: node \"thing\" has no StateMachine"},
      {"an unknown kind of step", R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"type": "Teleport"}]}]})",
       "/nodes/1/components/0/states/0/steps/0/type: unknown type \"Teleport\""},
      {"a step without a type", R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"seconds": 1}]}]})",
       "/nodes/1/components/0/states/0/steps/0: needs a \"type\""},
      {"an unknown field of a step",
       R"({"type": "StateMachine", "states": [{"name": "A", "steps": [{"type": "Wait", "minutes": 1}]}]})",
       "/nodes/1/components/0/states/0/steps/0/minutes: no such field on Wait"},
      {"an unknown field of a state", R"({"type": "StateMachine", "states": [{"name": "A", "colour": "red"}]})",
       "/nodes/1/components/0/states/0/colour: no such field on this record"},
      {"a forwarder's missing machine", R"({"type": "ClickForwarder", "event": "E", "machine": "ghost"})",
       "/nodes/1/components/0/machine: no node with id \"ghost\" in this file"},
  };
  for (const BadMachine& c : cases) {
    SCOPED_TRACE(c.what);
    // "Thing" is there for the rows that need an object which exists but has neither a Camera nor
    // a StateMachine. No node has the id "ghost".
    writeAsset("scenes/bad.json", std::string(R"({"nodes": [{"id": "thing", "name": "Thing"}, {"name": "Flow", "components": [)") +
                                      c.component + "]}]}");
    writeAsset("build.json", R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})");
    // Drops the engine of the previous case, so that its world and last error cannot leak into
    // this one.
    engine_.reset();
    LogCapture log;
    engine().scenes().load(0);
    engine().scenes().processRequests();
    std::string expected = "scene load failed: " + (assets_.path() / "scenes/bad.json").string() + ": " + c.error;
    EXPECT_EQ(engine().scenes().lastError(), expected);
    // ElementsAre with one entry also means that nothing else was logged as an error: one fault
    // gives one line, the same as lastError().
    EXPECT_THAT(log.messages(LogLevel::Error), ElementsAre(expected));
    // The load fails as a whole, so not even the node that holds the faulty component is left in
    // the world.
    EXPECT_EQ(world().findByName("Flow"), nullptr);
  }
}

}  // namespace
}  // namespace airtime
