// The desktop ad SDK's banner and cards drawn into a real frame (SDL's offscreen driver): the banner strip along
// the bottom, and a card's shade and panel over the whole picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/gui/imgui_layer.h"
#include "engine/render/renderer.h"
#include "support/files.h"

namespace airtime {
namespace {

// Makes ad SDK calls on a real engine, renders two frames and reads the picture back as bytes.
// Each test passes its calls to draw and then samples a few pixels with at, comparing colours
// loosely rather than exactly.
class AdScreenFrame : public testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;

  AdScreenFrame() {
    // The final 0 leaves a driver already set in the environment in place. It has to be set before
    // the renderer starts SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    writeBytes(data_.path() / "build.json", R"({"scenes": []})");
    engine_ = std::make_unique<Engine>(EngineOptions{data_.path(), data_.path() / "settings.json"});
  }
  // Two frames drawn with whatever the calls put on screen.
  std::vector<std::uint8_t> draw(const std::vector<std::pair<std::string, std::vector<std::string>>>& calls) {
    Renderer renderer(engine_->world(), {kWidth, kHeight, "Airtime", false, true});
    EXPECT_TRUE(renderer.ok()) << renderer.error();
    ImGuiLayer layer(renderer, engine_->gui());
    engine_->addSystem(renderer);
    engine_->addSystem(layer);
    for (const auto& [method, args] : calls) engine_->adSdk().currentActivity()->call(method, args);
    engine_->runFrame(1.0 / 60.0);
    engine_->runFrame(1.0 / 60.0);
    std::vector<std::uint8_t> pixels = renderer.readPixels();
    // The engine outlives this function's renderer and layer, so both are taken out before they
    // are destroyed, the last added first.
    engine_->removeSystem(layer);
    engine_->removeSystem(renderer);
    return pixels;
  }
  static const std::uint8_t* at(const std::vector<std::uint8_t>& rgba, int x, int y) {
    // Four bytes a pixel, row after row from the top: x 20, y 350 starts at byte (350 * 640 + 20)
    // * 4 = 896080. The pointer is good only while the vector lives.
    return &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
  }

  TempDir data_;
  // Declared after the folder, so the engine is destroyed before the folder it was given.
  std::unique_ptr<Engine> engine_;
};

TEST_F(AdScreenFrame, TheBannerIsABlueStripAlongTheBottom) {
  std::vector<std::uint8_t> pixels = draw({{"ShowBanner", {}}});
  const std::uint8_t* strip = at(pixels, 20, kHeight - 10);
  EXPECT_GT(strip[2], 100);
  EXPECT_GT(strip[2], strip[0] + 50);
  const std::uint8_t* above = at(pixels, 20, kHeight - 80);
  EXPECT_FALSE(above[0] == strip[0] && above[1] == strip[1] && above[2] == strip[2]);
}

TEST_F(AdScreenFrame, ACardShadesTheGameAndShowsItsPanel) {
  std::vector<std::uint8_t> pixels = draw({{"GameVideo1", {"1"}}});
  const std::uint8_t* panel = at(pixels, kWidth / 2, kHeight / 2 - 20);
  EXPECT_GT(panel[0], 200);
  EXPECT_GT(panel[1], 200);
  EXPECT_GT(panel[2], 200);
  const std::uint8_t* shade = at(pixels, 10, 10);
  // The three channels together stay below 120, an average under 40 of 255.
  EXPECT_LT(shade[0] + shade[1] + shade[2], 120);
}

}  // namespace
}  // namespace airtime
