// The screen-fit text and the frame-rate read-out: the text's y scale follows the screen's aspect from the
// first frame and only when the screen changes; the read-out shows 60.00 at 60 frames a second whatever the
// time scale, every half second of game time.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "flow/fps_display.h"
#include "flow/gui_rescaler.h"
#include "game_components.h"
#include "platform/ui.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::Contains;

class ScreenFit : public EngineTest {
 protected:
  // The scene's files are written before the engine reads them; `before` adjusts the engine before the load.
  void start(const std::string& components, const std::function<void()>& before = {}) {
    engine_.reset();
    writeAsset("scenes/s.json", R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": )" + components + "}]}]}");
    writeAsset("build.json", R"({"scenes": [{"name": "S", "file": "scenes/s.json"}]})");
    registerGameComponents(engine().registry());
    if (before) before();
    engine().scenes().load(0);
    runFrames(1);
  }
  Node& label() { return *world().findByName("Label"); }
};

TEST_F(ScreenFit, TheTextIsStretchedToTheScreensAspectOnTheFirstFrameAndWhenTheScreenChanges) {
  start(R"([{"type": "Text", "text": "Hi"}, {"type": "GUIrescaler"}])", [this] { engine().gui().setScreenSize(1920, 1080); });
  EXPECT_FLOAT_EQ(label().localScale().y, 1920.0f / 1080.0f);
  EXPECT_FLOAT_EQ(label().localScale().x, 1.0f);
  auto& rescaler = *label().getComponent<GUIrescaler>();
  EXPECT_FLOAT_EQ(rescaler.txtY, 1.0f);  // the scale before
  EXPECT_FLOAT_EQ(rescaler.resX, 1920.0f);
  label().setLocalScale({2, 5, 1});
  runFrames(3);
  EXPECT_FLOAT_EQ(label().localScale().y, 5.0f);  // untouched while the screen stays
  engine().gui().setScreenSize(1000, 500);
  runFrames(1);
  EXPECT_FLOAT_EQ(label().localScale().y, 4.0f);
}

TEST_F(ScreenFit, WithNothingToScaleTheRescalerSaysSo) {
  LogCapture log;
  start(R"([{"type": "GUIrescaler"}])");
  EXPECT_THAT(log.messages(LogLevel::Info), Contains("No GUIText or GUITexture exists on: Label"));
}

TEST_F(ScreenFit, TheFrameRateReadsSixtyAtSixtyFramesASecondAtAnyTimeScale) {
  struct {
    float timeScale;
    int framesPerReadOut;  // half a second of game time
  } cases[] = {{1.0f, 30}, {0.5f, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    start(R"([{"type": "Text"}, {"type": "FPS Display"}])", [&] { engine().time().setTimeScale(c.timeScale); });
    auto& text = *label().getComponent<Text>();
    std::vector<int> changedAt;
    std::string shown = text.text;
    // Float sums of the frame time may take one frame more per read-out.
    for (int frame = 2; frame <= 4 * (c.framesPerReadOut + 1); ++frame) {
      runFrames(1);
      if (text.text != shown) changedAt.push_back(frame);
      shown = text.text;
      if (!text.text.empty()) {
        EXPECT_EQ(text.text, "60.00") << frame;
      }
      text.text = "";  // so each read-out shows as a change
      shown = "";
    }
    ASSERT_EQ(changedAt.size(), 4u);
    for (std::size_t i = 1; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i] - changedAt[i - 1], c.framesPerReadOut, 1);
  }
}

TEST_F(ScreenFit, APausedGameLeavesTheFrameRateAsItWasAndANodeWithoutATextSwitchesTheDisplayOff) {
  start(R"([{"type": "Text"}, {"type": "FPS Display"}])");
  runFrames(40);
  auto& text = *label().getComponent<Text>();
  ASSERT_EQ(text.text, "60.00");
  auto& display = *label().getComponent<FPSDisplay>();
  int frames = display.frames;
  float timeleft = display.timeleft;
  engine().time().setTimeScale(0.0f);
  runFrames(120);
  EXPECT_EQ(text.text, "60.00");
  EXPECT_EQ(display.frames, frames);
  EXPECT_EQ(display.timeleft, timeleft);
  EXPECT_FALSE(std::isnan(display.accum));

  LogCapture log;
  start(R"([{"type": "FPS Display"}])");
  EXPECT_THAT(log.messages(LogLevel::Info), Contains("FramesPerSecond needs a GUIText component!"));
  EXPECT_FALSE(label().getComponent<FPSDisplay>()->enabled());
}

}  // namespace
}  // namespace airtime
