// The reward-video step: entering its state asks for a rewarded video of type VideoClick whatever the shield,
// the platform's report moves the machine on with the success event, no report leaves it waiting, and a report
// after the machine has left the state moves nothing.
#include <gmock/gmock.h>

#include "ads_fixture.h"
#include "platform/state_machine.h"

namespace airtime {
namespace {

class RewardVideoStep : public AdsTest {
 protected:
  // A machine on "Watcher": Idle -Watch-> Watching (the step) -Rewarded-> Reward; Leave goes back to Idle.
  // Idle takes "Rewarded" too, so an event sent after the machine has left Watching would show.
  StateMachine& watcher() {
    writeAsset("scenes/watch.json", R"({"nodes": [{"name": "Watcher", "components": [
      {"type": "StateMachine", "states": [
        {"name": "Idle", "transitions": [{"event": "Watch", "to": "Watching"}, {"event": "Rewarded", "to": "Reward"}]},
        {"name": "Watching", "steps": [{"type": "RewardVideo", "successEvent": "Rewarded"}],
         "transitions": [{"event": "Rewarded", "to": "Reward"}, {"event": "Leave", "to": "Idle"}]},
        {"name": "Reward", "transitions": [{"event": "Watch", "to": "Watching"}]}]}]}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Watch", "file": "scenes/watch.json"}]})");
    restart();
    engine().scenes().load("Watch");
    runFrames(1);
    return *world().findByName("Watcher")->getComponent<StateMachine>();
  }
  void report(const std::string& text) {
    engine().nativeMessages().post("AndroidObj", "AdSuccessCallBack", text);
    runFrames(1);
  }
};

TEST_F(RewardVideoStep, TheWatchedVideosReportMovesTheMachineOnWhateverTheShield) {
  for (bool shield : {true, false}) {
    SCOPED_TRACE(shield ? "shield on" : "shield off");
    StateMachine& machine = watcher();
    engine().adSdk().setScript({5.0, true, {}});  // the stand-in never reports on its own
    bridgeWithShield(shield);
    machine.sendEvent("Watch");
    ASSERT_EQ(engine().adSdk().calls().size(), 1u);
    EXPECT_EQ(engine().adSdk().calls()[0].method, "GameVideo1");
    EXPECT_EQ(engine().adSdk().calls()[0].args, std::vector<std::string>{"1"});  // VideoClick
    runFrames(600);  // no time-out
    EXPECT_EQ(machine.currentState(), "Watching");
    report("1");
    EXPECT_EQ(machine.currentState(), "Reward");
  }
}

TEST_F(RewardVideoStep, TheDesktopSdkReportsTheVideoWhenItsCountdownEnds) {
  StateMachine& machine = watcher();
  engine().adSdk().setScript({3.0, false, {}});
  machine.sendEvent("Watch");
  runFrames(3 * 60 - 1);
  EXPECT_EQ(machine.currentState(), "Watching");
  runFrames(2);  // the report goes out at 3 s and is delivered at the start of the next frame
  EXPECT_EQ(machine.currentState(), "Reward");
}

TEST_F(RewardVideoStep, AReportAfterTheMachineHasLeftTheStateMovesNothing) {
  StateMachine& machine = watcher();
  engine().adSdk().setScript({5.0, true, {}});
  machine.sendEvent("Watch");
  machine.sendEvent("Leave");
  ASSERT_EQ(machine.currentState(), "Idle");
  report("1");
  EXPECT_EQ(machine.currentState(), "Idle");
  // And once the video has moved the machine on, a second report of the same video does nothing more.
  machine.sendEvent("Watch");
  report("1");
  ASSERT_EQ(machine.currentState(), "Reward");
  machine.sendEvent("Watch");
  machine.sendEvent("Leave");
  report("1");
  EXPECT_EQ(machine.currentState(), "Idle");
}

}  // namespace
}  // namespace airtime
