// The driving display from the game's own HUD template, showing a vehicle whose fields the test sets: the
// vehicle's controller is switched off, so nothing but the test changes them. Frames run at 60 a second with
// the control hub's `delta` set as the hub would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game_components.h"
#include "hud/hud_script.h"
#include "input/control_script.h"
#include "input/control_script2.h"
#include "platform/physics.h"
#include "platform/text_mesh.h"
#include "support/files.h"
#include "vehicle/vehicle_parent2.h"

namespace airtime {

class HudTest : public testing::Test {
 protected:
  static constexpr double kFps = 60.0;

  HudTest() {
    std::filesystem::copy(AIRTIME_ASSET_DIR, assets_.path(), std::filesystem::copy_options::recursive);
    // The same display for the second vehicle family.
    std::string hud = readBytes(assets_.path() / "templates/hud.json");
    std::string marker = "\"type\": \"HUDScript\"";
    hud.replace(hud.find(marker), marker.size(), "\"type\": \"HUDScript2\"");
    writeBytes(assets_.path() / "templates/hud2.json", hud);

    ControlScript::shared = ControlValues{};
    ControlScript2::shared = ControlValues2{};
    setMetric(true);
    engine_ = std::make_unique<Engine>(EngineOptions{assets_.path(), data_.path() / "settings.json"});
    registerGameComponents(engine_->registry());
    engine_->gui().setScreenSize(1280, 720);
    engine_->graphics().setScreenSize(1280, 720);

    Node& car = world().createNode("Car");
    car.addComponent<BoxCollider>();
    car.addComponent<RigidBody>().setUseGravity(false);
    // Of the second family, which both displays show.
    vehicle_ = &car.addComponent<VehicleParent2>();
    vehicle_->setEnabled(false);
    vehicle_->oneGrounded = true;
  }
  ~HudTest() override {
    engine_.reset();
    ControlScript::shared = ControlValues{};
    ControlScript2::shared = ControlValues2{};
  }

  static void setMetric(bool metric) {
    ControlScript::shared.metricUnits = metric;
    ControlScript2::shared.metricUnits = metric;
  }

  World& world() { return engine_->world(); }
  Engine& engine() { return *engine_; }
  VehicleParent& vehicle() { return *vehicle_; }

  // A display from the template, given the vehicle the way the vehicle watcher gives it.
  HUDScript& showVehicle(const std::string& templatePath = "templates/hud.json") {
    Node& hud = world().instantiate(engine_->assets().templateAt(templatePath));
    auto* script = hud.getComponent<HUDScript>();
    script->followVehicle(vehicle_->node());
    return *script;
  }

  void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ControlScript::shared.delta = static_cast<float>(1000.0 / kFps);
      ControlScript2::shared.delta = static_cast<float>(1000.0 / kFps);
      engine_->runFrame(1.0 / kFps);
    }
  }

  static std::string textOf(const HUDScript& hud, HudText which) {
    Node* n = hud.textNode(which);
    TextMesh* text = n ? n->getComponent<TextMesh>() : nullptr;
    return text ? text->text : "(none)";
  }

  TempDir assets_;
  TempDir data_;
  std::unique_ptr<Engine> engine_;
  VehicleParent* vehicle_ = nullptr;
};

}  // namespace airtime
