// An engine on scratch folders for assets and settings, with the test components registered.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/files.h"
#include "support/test_components.h"

namespace airtime {

class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    journal().clear();
    writeAsset("build.json", R"({"scenes": []})");
  }

  // The engine is made on first use, so a test can write its asset files first.
  Engine& engine() {
    if (!engine_) {
      engine_ = std::make_unique<Engine>(EngineOptions{assets_.path(), data_.path() / "settings.json"});
      registerTestComponents(engine_->registry());
    }
    return *engine_;
  }
  World& world() { return engine().world(); }

  void writeAsset(std::string_view path, std::string_view text) {
    std::filesystem::path file = assets_.path() / path;
    std::filesystem::create_directories(file.parent_path());
    writeBytes(file, text);
  }

  // Frames of 1/fps seconds each.
  void runFrames(int frames, double fps = 60.0) {
    for (int i = 0; i < frames; ++i) engine().runFrame(1.0 / fps);
  }

  TempDir assets_;
  TempDir data_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace airtime
