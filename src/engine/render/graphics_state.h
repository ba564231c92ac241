// Graphics settings: the quality level (kept in the "render.quality" setting) and the size of the picture,
// which the renderer keeps up to date (1280 x 720 headless), and the resolution the game last asked for.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/render.h"
#include "platform/storage.h"

namespace airtime {

class GraphicsState final : public Graphics {
 public:
  explicit GraphicsState(Settings& settings) : settings_(settings) {}

  int qualityLevel() const override {
    return std::clamp(settings_.getInt(kQualityKey, kQualityLevels - 1), 0, kQualityLevels - 1);
  }
  void setQualityLevel(int level) override { settings_.setInt(kQualityKey, std::clamp(level, 0, kQualityLevels - 1)); }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  struct Resolution {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    int refreshRate = 0;
  };
  void setResolution(int width, int height, bool fullScreen, int refreshRate) override {
    requested_ = Resolution{width, height, fullScreen, refreshRate};
  }
  // The resolution asked for since the last call, for the window to carry out.
  std::optional<Resolution> takeResolutionRequest() { return std::exchange(requested_, std::nullopt); }

 private:
  static constexpr const char* kQualityKey = "render.quality";
  Settings& settings_;
  int width_ = 1280;
  int height_ = 720;
  std::optional<Resolution> requested_;
};

}  // namespace airtime
