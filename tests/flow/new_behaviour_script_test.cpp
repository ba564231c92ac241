// The UI rebuild diagnostic logs each element the last drawing laid out or drew anew, with its canvas.
#include <gmock/gmock.h>

#include "flow/new_behaviour_script.h"
#include "platform/ui.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using NewBehaviourScriptTest = EngineTest;

TEST_F(NewBehaviourScriptTest, LogsTheElementsTheUiRebuiltWithTheirCanvas) {
  Node& canvas = world().createNode("Menu Canvas");
  canvas.addComponent<Canvas>();
  Text& label = canvas.addChild("Score").addComponent<Text>();
  world().createNode("Diagnostic").addComponent<NewBehaviourScript>();
  runFrames(1);  // the first drawing: the label is new
  LogCapture log;
  runFrames(1);
  EXPECT_THAT(log.messages(LogLevel::Info), testing::ElementsAre("Score引起Menu Canvas网格重建",
                                                                 "Score引起Menu Canvas网格重建"));
  runFrames(1);
  label.text = "12";
  runFrames(2);
  EXPECT_THAT(log.messages(LogLevel::Info), testing::ElementsAre("Score引起Menu Canvas网格重建",
                                                                 "Score引起Menu Canvas网格重建",
                                                                 "Score引起Menu Canvas网格重建"));
}

}  // namespace
}  // namespace airtime
