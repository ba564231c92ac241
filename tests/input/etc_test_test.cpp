// The touch-control diagnostic: one debug line a frame with the lean and vertical touch-pack axes.
#include <gmock/gmock.h>

#include "input/etc_test.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;

class TouchDiagnostic : public EngineTest {};

TEST_F(TouchDiagnostic, LogsLeanThenVerticalEveryFrame) {
  world().createNode("Diagnostic").addComponent<ETCTest>();
  struct {
    float lean, vertical;
  } frames[] = {{0.0f, 0.0f}, {0.25f, -1.0f}, {-0.5f, 0.75f}};
  LogCapture log;
  for (const auto& f : frames) {
    engine().input().setTouchAxis("Lean", f.lean);
    engine().input().setTouchAxis("Vertical", f.vertical);
    runFrames(1);
  }
  EXPECT_THAT(log.messages(LogLevel::Debug), ElementsAre("0 / 0", "0.25 / -1", "-0.5 / 0.75"));
}

}  // namespace
}  // namespace airtime
