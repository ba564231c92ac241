// A shot of a menu shows the menu: the retained widgets of the last frame are drawn over the camera's picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/render/screenshot.h"
#include "game_components.h"
#include "support/files.h"

namespace airtime {
namespace {

TEST(MenuShot, TheOpenButtonIsDrawnOverTheMenusBackground) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  TempDir data;
  Engine engine(EngineOptions{AIRTIME_ASSET_DIR, data.path() / "settings.json"});
  registerGameComponents(engine.registry());
  ShotResult shot = takeShot(engine, {"Menu", 0.5, 60.0, 1280, 720, {}});
  ASSERT_TRUE(shot.ok) << shot.error;
  // The middle of the Open button (green, bottom right; rows count from the top as the widgets' do) and a
  // point of the dark blue background above the pictures.
  auto pixel = [&shot](int x, int y) {
    std::size_t at = (static_cast<std::size_t>(y) * shot.width + x) * 4;
    return std::array<int, 3>{shot.rgba[at], shot.rgba[at + 1], shot.rgba[at + 2]};
  };
  std::array<int, 3> open = pixel(1080, 610), background = pixel(640, 150);
  EXPECT_GT(open[1], open[0] + 50) << open[0] << " " << open[1] << " " << open[2];
  EXPECT_GT(open[1], open[2] + 40);
  EXPECT_LT(background[1], 60);
}

}  // namespace
}  // namespace airtime
