// Every scene of the build list loads and starts without an error. Every level among them (a scene with a
// "Level Flow") has what a broken level would lack: one control hub, one "EndLevel Trigger", a spawn point
// over solid ground where the vehicle dropped there settles upright within 3 s, and a recorded route
// (tests/data/routes/) that names it, but for the Proving Ground, the test track.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/build_list.h"
#include "game_components.h"
#include "input/control_hub.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void PrintTo(const BuildList::Entry& entry, std::ostream* out) { *out << entry.name << " (" << entry.file << ")"; }

namespace {

std::vector<BuildList::Entry> buildEntries() {
  BuildList build = BuildList::read(std::filesystem::path(AIRTIME_ASSET_DIR) / "build.json");
  std::vector<BuildList::Entry> entries;
  for (int i = 0; i < build.size(); ++i) entries.push_back(build.at(i));
  return entries;
}

// The scene names the recorded routes drive.
std::set<std::string> routedScenes() {
  std::set<std::string> scenes;
  std::filesystem::path routes = std::filesystem::path(AIRTIME_TEST_DATA_DIR) / "routes";
  if (!std::filesystem::is_directory(routes)) return scenes;
  for (const auto& entry : std::filesystem::directory_iterator(routes))
    if (entry.path().string().ends_with(".plan.json"))
      scenes.insert(nlohmann::json::parse(readBytes(entry.path()))["scene"].get<std::string>());
  return scenes;
}

class BuildListScene : public testing::TestWithParam<BuildList::Entry> {
 protected:
  BuildListScene() {
    engine_ = std::make_unique<Engine>(EngineOptions{AIRTIME_ASSET_DIR, data_.path() / "settings.json"});
    registerGameComponents(engine_->registry());
  }
  World& world() { return engine_->world(); }
  void play(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) engine_->runFrame(1.0 / 60.0);
  }
  // The live components of class T, and the nodes named name that hold a live component.
  template <class T>
  std::vector<T*> live() {
    std::vector<T*> found;
    world().forEachLiveComponent([&](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
      return true;
    });
    return found;
  }
  std::set<Node*> nodesNamed(std::string_view name) {
    std::set<Node*> found;
    world().forEachLiveComponent([&](Component& c) {
      if (c.node().name() == name) found.insert(&c.node());
      return true;
    });
    return found;
  }

  TempDir data_;
  std::unique_ptr<Engine> engine_;
};

TEST_P(BuildListScene, LoadsAndStartsWithoutAnError) {
  LogCapture log;
  engine_->scenes().load(GetParam().name);
  play(0.5);
  EXPECT_EQ(engine_->scenes().activeName(), GetParam().name) << engine_->scenes().lastError();
  EXPECT_TRUE(log.messages(LogLevel::Error).empty()) << testing::PrintToString(log.messages(LogLevel::Error));
}

TEST_P(BuildListScene, ALevelHasOneHubOneEndAndASpawnWhereTheCarSettlesUpright) {
  engine_->scenes().load(GetParam().name);
  engine_->runFrame(1.0 / 60.0);
  if (nodesNamed("Level Flow").empty()) GTEST_SKIP() << "not a level";

  std::vector<ControlHub*> hubs = live<ControlHub>();
  ASSERT_EQ(hubs.size(), 1u);
  EXPECT_EQ(nodesNamed("EndLevel Trigger").size(), 1u);
  // Solid ground below the spawn point (rays pass trigger volumes); the vehicle (layer 9), created there in
  // the first frame, is looked through.
  Vector3 spawn = hubs.front()->spawnPointSet;
  EXPECT_TRUE(world().physics().raycast(spawn + Vector3{0, 0.5f, 0}, Vector3::down(), 20.0f, ~(1u << 9)))
      << "nothing below the spawn point";

  play(3.0);
  Node* car = hubs.front()->newVehicle.get();
  ASSERT_NE(car, nullptr);
  EXPECT_GT(dot(car->up(), Vector3::up()), 0.95f) << "upright";
  EXPECT_LT(car->getComponent<RigidBody>()->velocity().magnitude(), 0.5f) << "at rest";
  EXPECT_FALSE(car->getComponent<VehicleParent>()->crashing);
  if (GetParam().name != "Proving Ground") {
    EXPECT_TRUE(routedScenes().contains(GetParam().name)) << "no route under tests/data/routes names it";
  }
}

INSTANTIATE_TEST_SUITE_P(Build, BuildListScene, testing::ValuesIn(buildEntries()),
                         [](const testing::TestParamInfo<BuildList::Entry>& scene) {
                           std::string name;
                           for (char c : scene.param.name)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace airtime
