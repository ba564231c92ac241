// Game time, fixed steps, delayed calls and routines.
#include <gmock/gmock.h>

#include <cmath>

#include "support/test_engine.h"

namespace airtime {
namespace {

// Counts the callbacks it gets and records the delta time seen inside each physics step, which
// lets a test compare it with the fixed step.
class StepCounter : public Component {
 public:
  int steps = 0;
  int frames = 0;
  std::vector<float> stepDeltas;
  void onPhysicsStep() override {
    ++steps;
    stepDeltas.push_back(world().time().deltaTime());
  }
  void onFrame() override { ++frames; }
};

class GameTime : public EngineTest {
 protected:
  StepCounter& counter() {
    // Made on first use and then kept. The pointer belongs to the present world, so a test that
    // resets the engine must make its own counter, as the step table test does.
    if (!counter_) counter_ = &world().createNode("counter").addComponent<StepCounter>();
    return *counter_;
  }
  StepCounter* counter_ = nullptr;
};

struct StepCase {
  float timeScale;
  float fixedStep;
  double fps;
  int expectedStepsPerRealSecond;
};

// The expected count is time scale divided by step length: 0.5 / 0.005 = 100 and 2 / 0.02 = 100.
// The frame rate must not matter, which is why it varies between cases.
TEST_F(GameTime, PhysicsStepsPerRealSecondFollowScaleAndStepLength) {
  const StepCase cases[] = {
      // scale, step,   fps,  steps in one real second
      {1.0f, 0.01f, 60.0, 100},
      {0.5f, 0.005f, 60.0, 100},  // the control hub's rule: step = 0.01 s × time scale
      {0.5f, 0.01f, 60.0, 50},
      {2.0f, 0.02f, 30.0, 100},
      {1.0f, 0.02f, 144.0, 50},
      {0.0f, 0.01f, 60.0, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", step " << c.fixedStep << ", fps " << c.fps);
    StepCounter& counter = world().createNode("counter").addComponent<StepCounter>();
    world().time().setTimeScale(c.timeScale);
    world().time().setFixedDeltaTime(c.fixedStep);
    long long before = engine().fixedStepCount();
    // As many frames as the rate, each 1/fps long, make up one real second.
    runFrames(static_cast<int>(c.fps), c.fps);
    EXPECT_EQ(engine().fixedStepCount() - before, c.expectedStepsPerRealSecond);
    EXPECT_EQ(counter.steps, c.expectedStepsPerRealSecond);
    for (float d : counter.stepDeltas) EXPECT_EQ(d, c.fixedStep);  // frame time inside a step is the step
    // The counter goes with its world, so the reference above must not be used after this.
    engine_.reset();  // each case starts from time 0
  }
}

TEST_F(GameTime, FrameTimeIsScaledAndGameTimeAdvancesByIt) {
  // Called for its effect: the counter must exist before the frames run, or it would miss them.
  counter();
  world().time().setTimeScale(0.25f);
  runFrames(30, 30.0);
  const Time& t = world().time();
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.25f / 30.0f);
  // Thirty frames of 0.25/30 s add up to 0.25 s. The sum carries rounding, hence the tolerance.
  EXPECT_NEAR(t.time(), 0.25, 1e-9);
  EXPECT_NEAR(t.unscaledTime(), 1.0, 1e-9);
  EXPECT_EQ(t.frameCount(), 30);
  EXPECT_EQ(counter().frames, 30);
}

TEST_F(GameTime, ALongStallCountsAsAThirdOfASecond) {
  world().time().setFixedDeltaTime(0.01f);
  engine().runFrame(5.0);
  EXPECT_NEAR(world().time().time(), 1.0 / 3.0, 1e-9);
  // The five seconds are cut to 0.3333 s, which holds 33 whole steps of 0.01 s. The rest is too
  // short for another step.
  EXPECT_EQ(engine().fixedStepCount(), 33);
}

TEST_F(GameTime, DelayedCallsStopAtTimeScaleZeroAndResume) {
  int calls = 0;
  world().invoke(counter(), "Go", [&calls] { ++calls; }, 1.0);
  runFrames(30);  // 0.5 s
  world().time().setTimeScale(0.0f);
  runFrames(600);  // ten real seconds, no game time
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(world().isInvoking(counter(), "Go"));
  world().time().setTimeScale(1.0f);
  // With the 30 frames before the pause this makes 59, or 0.983 s of game time. Two more reach
  // 1.017 s, so the call due at 1.0 s falls clearly between the checks.
  runFrames(29);
  EXPECT_EQ(calls, 0);
  runFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(world().isInvoking(counter(), "Go"));
}

TEST_F(GameTime, RepeatedCallsRunEveryPeriodUntilCancelled) {
  int ticks = 0;
  // First call after 0.5 s, then one every 0.25 s.
  world().invokeRepeating(counter(), "Tick", [&ticks] { ++ticks; }, 0.5, 0.25);
  runFrames(63);  // 1.05 s: calls at 0.5, 0.75, 1.0
  EXPECT_EQ(ticks, 3);
  world().cancelInvoke(counter(), "Tick");
  // Uncancelled, this further second would bring four more calls, at 1.25, 1.5, 1.75 and 2.0 s.
  runFrames(60);
  EXPECT_EQ(ticks, 3);
}

TEST_F(GameTime, DelayedCallsEndWithTheirHost) {
  int calls = 0;
  world().invoke(counter(), "Go", [&calls] { ++calls; }, 0.1);
  // Destroyed before the 0.1 s are up. The 30 frames that follow last 0.5 s, long enough for the
  // call to have shown itself.
  world().destroy(counter().node());
  runFrames(30);
  EXPECT_EQ(calls, 0);
}

// The routine keeps the reference across its waits, so the caller's vector must outlive it.
Routine waitThenMark(double seconds, std::vector<std::string>& marks) {
  marks.push_back("begun");
  co_await waitForSeconds(seconds);
  marks.push_back("waited");
  co_await nextFrame();
  marks.push_back("next frame");
}

TEST_F(GameTime, RoutineWaitsForGameSecondsAndNotAtTimeScaleZero) {
  std::vector<std::string> marks;
  world().startRoutine(counter(), waitThenMark(0.5, marks));
  EXPECT_EQ(marks, std::vector<std::string>{"begun"});  // runs at once up to its first wait
  world().time().setTimeScale(0.0f);
  runFrames(120);
  EXPECT_EQ(marks.size(), 1u);
  world().time().setTimeScale(1.0f);
  runFrames(29);
  EXPECT_EQ(marks.size(), 1u);
  runFrames(2);
  // The wait has ended, but nextFrame() holds the third mark back for one frame more.
  EXPECT_EQ(marks.size(), 2u);
  runFrames(1);
  EXPECT_EQ(marks.back(), "next frame");
}

class GuiMarker : public Component {
 public:
  std::vector<std::string>* marks = nullptr;
  void onGui() override { marks->push_back("gui"); }
};

Routine endOfFrameMarks(std::vector<std::string>& marks) {
  // Two rounds only, so the third frame of the test shows a "gui" mark with nothing after it.
  for (int i = 0; i < 2; ++i) {
    co_await waitForEndOfFrame();
    marks.push_back("end of frame");
  }
}

TEST_F(GameTime, EndOfFrameRoutinesRunAfterTheGuiPass) {
  std::vector<std::string> marks;
  GuiMarker& gui = world().createNode("gui").addComponent<GuiMarker>();
  gui.marks = &marks;
  world().startRoutine(gui, endOfFrameMarks(marks));
  runFrames(3);
  EXPECT_EQ(marks, (std::vector<std::string>{"gui", "end of frame", "gui", "end of frame", "gui"}));
}

// The pointer is taken by value, so the suspended routine keeps its own share in the operation.
// The flag is only a reference and must outlive the routine.
Routine waitForOperation(std::shared_ptr<const AsyncOperation> op, bool& resumed) {
  co_await waitFor(std::move(op));
  resumed = true;
}

TEST_F(GameTime, RoutineWaitingForAnOperationResumesInTheFrameAfterItFinishes) {
  auto op = std::make_shared<AsyncOperation>();
  bool resumed = false;
  world().startRoutine(counter(), waitForOperation(op, resumed));
  runFrames(5);
  EXPECT_FALSE(resumed);
  op->finish();
  runFrames(1);
  EXPECT_TRUE(resumed);
}

// Never returns by itself, so it stops counting only when the world ends it. The tick comes before
// the wait, so starting the routine already counts one.
Routine forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await nextFrame();
  }
}

TEST_F(GameTime, RoutinesEndWhenTheirNodeGoesInactiveOrIsDestroyedOrAreStopped) {
  int inactiveTicks = 0, destroyedTicks = 0, stoppedTicks = 0, disabledTicks = 0;
  Node& a = world().createNode("a");
  Node& b = world().createNode("b");
  Node& c = world().createNode("c");
  Node& d = world().createNode("d");
  auto& hostA = a.addComponent<StepCounter>();
  auto& hostB = b.addComponent<StepCounter>();
  auto& hostC = c.addComponent<StepCounter>();
  auto& hostD = d.addComponent<StepCounter>();
  world().startRoutine(hostA, forever(inactiveTicks));
  world().startRoutine(hostB, forever(destroyedTicks));
  RoutineId id = world().startRoutine(hostC, forever(stoppedTicks));
  world().startRoutine(hostD, forever(disabledTicks));
  // One tick at the start and one per frame: each count stands at 3 here.
  runFrames(2);
  a.setActive(false);
  world().destroy(b);
  world().stopRoutine(id);
  hostD.setEnabled(false);  // a disabled component's routines go on
  runFrames(5);
  // Going active again must not revive the routine, so its count stays at 3 through the last five
  // frames.
  a.setActive(true);
  runFrames(5);
  EXPECT_EQ(inactiveTicks, 3);
  EXPECT_EQ(destroyedTicks, 3);
  EXPECT_EQ(stoppedTicks, 3);
  // 1 at the start, then 2 + 5 + 5 frames.
  EXPECT_EQ(disabledTicks, 13);
}

}  // namespace
}  // namespace airtime
