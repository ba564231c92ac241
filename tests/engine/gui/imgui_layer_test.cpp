// The ImGui backend drawing the GUI pass into a real frame with SDL's offscreen video driver: Chinese text
// in the WenQuanYi font, with its own glyphs rather than fallback boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/gui/imgui_layer.h"
#include "engine/render/renderer.h"
#include "platform/gui.h"
#include "support/files.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

// Shared by the component that draws and the test that counts pixels, so both mean the same place.
// In pixels of the 640 x 360 frame.
constexpr Rect kLabelRect{40, 40, 300, 60};

class JumpLabel final : public Component {
 public:
  void onGui() override { world().gui().label(kLabelRect, text); }
  std::string text = "跳跃： 12";
};

class ImGuiFrame : public testing::Test {
 protected:
  ImGuiFrame() {
    // The last argument, 0, leaves a driver already chosen in the environment alone. It has to be
    // set before a Renderer starts SDL video.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    writeBytes(data_.path() / "build.json", R"({"scenes": []})");
    engine_ = std::make_unique<Engine>(EngineOptions{data_.path(), data_.path() / "settings.json"});
  }
  // Declared before the engine, so it is destroyed after it and the directory outlasts the engine
  // that was given its path.
  TempDir data_;
  std::unique_ptr<Engine> engine_;
};

// Pixels of the rectangle that differ clearly from the first pixel of the frame (the cleared sky).
int pixelsUnlikeBackground(const std::vector<std::uint8_t>& rgba, int width, Rect r) {
  // Offset of a pixel's first byte, with rows stored one after another and four bytes a pixel. In
  // a frame 640 wide, pixel (2, 1) starts at (640 + 2) * 4 = 2568.
  auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
  // The reference colour is read at the right end of the top row, so a test must draw nothing over
  // that corner.
  std::size_t sky = at(width - 1, 0);
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      std::size_t p = at(x, y);
      // The differences in red, green and blue are added and alpha is left out. Being off by 20 in
      // each channel gives 60 and is not counted; 21 in each gives 63 and is.
      int diff = std::abs(rgba[p] - rgba[sky]) + std::abs(rgba[p + 1] - rgba[sky + 1]) +
                 std::abs(rgba[p + 2] - rgba[sky + 2]);
      count += diff > 60;
    }
  return count;
}

TEST_F(ImGuiFrame, ChineseLabelDrawsItsGlyphsInItsRectangle) {
  Renderer renderer(engine_->world(), {640, 360, "Airtime", false, true});
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  ImGuiLayer layer(renderer, engine_->gui());
  ASSERT_TRUE(layer.ok());
  ASSERT_TRUE(layer.fontLoaded());
  // The engine outlives the renderer and the layer, which are locals of the test. Both must be
  // removed again before the test returns, or the engine would be left with references to dead
  // objects. They are taken out in the reverse order.
  engine_->addSystem(renderer);
  engine_->addSystem(layer);
  engine_->world().createNode("Label").addComponent<JumpLabel>();
  engine_->runFrame(1.0 / 60.0);
  engine_->runFrame(1.0 / 60.0);
  std::vector<std::uint8_t> pixels = renderer.readPixels();
  engine_->removeSystem(layer);
  engine_->removeSystem(renderer);

  ASSERT_EQ(engine_->gui().drawn().size(), 1u);
  EXPECT_EQ(engine_->gui().screenWidth(), 640);
  // A low floor, 50 of the rectangle's 18,000 pixels, as text covers little of its box.
  EXPECT_GT(pixelsUnlikeBackground(pixels, 640, kLabelRect), 50);
  // Nothing drawn away from the label.
  EXPECT_EQ(pixelsUnlikeBackground(pixels, 640, {400, 200, 200, 100}), 0);
  // Fallback boxes would pass the pixel count as well, so the font is asked for each character by
  // itself.
  EXPECT_TRUE(layer.hasGlyph(U'跳'));
  EXPECT_TRUE(layer.hasGlyph(U'跃'));
  EXPECT_TRUE(layer.hasGlyph(U'：'));
  EXPECT_TRUE(layer.hasGlyph(U'1'));
}

// A picture on the GUI: a 1 x 4 texture, red on its top half and blue below, stretched over a rectangle.
class PictureShape final : public Component {
 public:
  void onGui() override;
  // Four pixels of four bytes, top row first: two red, then two blue. An upside-down drawing would
  // therefore show blue on top.
  Texture picture{"picture", 1, 4, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}};
  // Must be set before the first frame, as onGui() uses it unchecked.
  GuiState* gui = nullptr;
};
// The shape carries only the texture's address. As the picture is a member, that address stays
// good after this call returns.
void PictureShape::onGui() { gui->shape({GuiShape::Kind::Box, {100, 100, 200, 100}, Color::white(), {}, 0, 0, &picture}); }

TEST_F(ImGuiFrame, PictureShapeDrawsItsTextureTheRightWayRound) {
  Renderer renderer(engine_->world(), {640, 360, "Airtime", false, true});
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  ImGuiLayer layer(renderer, engine_->gui());
  ASSERT_TRUE(layer.ok());
  engine_->addSystem(renderer);
  engine_->addSystem(layer);
  engine_->world().createNode("Picture").addComponent<PictureShape>().gui = &engine_->gui();
  engine_->runFrame(1.0 / 60.0);
  engine_->runFrame(1.0 / 60.0);
  std::vector<std::uint8_t> pixels = renderer.readPixels();
  engine_->removeSystem(layer);
  engine_->removeSystem(renderer);

  // Returns a pointer into the pixel vector, which must stay alive and unchanged while the pointer
  // is used.
  auto pixel = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * 640 + x) * 4]; };
  const std::uint8_t* top = pixel(200, 125);  // the middle of each half, away from the filtered edges
  const std::uint8_t* bottom = pixel(200, 175);
  // One channel must be high and the other low in each half, so neither a white box nor a mixture
  // of the two colours passes.
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 60);
  EXPECT_GT(bottom[2], 200);
  EXPECT_LT(bottom[0], 60);
}

TEST_F(ImGuiFrame, NewCharactersRebuildTheFontAtlas) {
  Renderer renderer(engine_->world(), {320, 180, "Airtime", false, true});
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  ImGuiLayer layer(renderer, engine_->gui());
  ASSERT_TRUE(layer.fontLoaded());
  engine_->addSystem(renderer);
  engine_->addSystem(layer);
  // Shows that the character is absent at first, so finding it later proves that drawing the text
  // brought it in.
  EXPECT_FALSE(layer.hasGlyph(U'车'));
  engine_->world().createNode("Label").addComponent<JumpLabel>().text = "车速";
  engine_->runFrame(1.0 / 60.0);
  engine_->runFrame(1.0 / 60.0);
  EXPECT_TRUE(layer.hasGlyph(U'车'));
  EXPECT_TRUE(layer.hasGlyph(U'速'));
  engine_->removeSystem(layer);
  engine_->removeSystem(renderer);
}

TEST_F(ImGuiFrame, AnUnusableGuiFontFallsBackToTheDefaultFontWithOneWarning) {
  // The file exists but has no bytes, so the path is good and only the font in it is unusable. The
  // setting is stored before the layer is built, which is when the font is first loaded.
  writeBytes(data_.path() / "empty.ttc", "");
  engine_->settings().setString(kGuiFontSetting, (data_.path() / "empty.ttc").string());
  Renderer renderer(engine_->world(), {320, 180, "Airtime", false, true});
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  // Starts after the renderer is built, so warnings from that are not counted, and before the
  // layer, whose warning is. It stays on through both frames, so drawing new text must not warn a
  // second time.
  LogCapture capture;
  ImGuiLayer layer(renderer, engine_->gui());
  ASSERT_TRUE(layer.ok());
  // True here means that a font is in use, not that the one named in the settings was.
  EXPECT_TRUE(layer.fontLoaded());
  EXPECT_TRUE(layer.hasGlyph(U'漂'));
  engine_->addSystem(renderer);
  engine_->addSystem(layer);
  engine_->world().createNode("Label").addComponent<JumpLabel>().text = "漂移： 3";
  engine_->runFrame(1.0 / 60.0);
  engine_->runFrame(1.0 / 60.0);
  engine_->removeSystem(layer);
  engine_->removeSystem(renderer);
  EXPECT_EQ(capture.messages(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace airtime
