// Graphics settings: the quality level (kept in the "render.quality" setting) and the size of the picture,
// which the renderer keeps up to date (1280 x 720 headless).
#pragma once

#include <algorithm>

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

 private:
  static constexpr const char* kQualityKey = "render.quality";
  Settings& settings_;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace airtime
