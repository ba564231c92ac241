// Runs a scene with no window on a virtual clock, so that the same run always gives the same result. Before
// each frame it waits for the web requests under way, so their replies arrive in the frame after the one that
// sent them however long they take in real time (at most their time-outs).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace airtime {

class Engine;
class SceneManager;
class SceneRuntime;

struct HeadlessOptions {
  std::string scene;  // a build-list name, a build index (digits only) or a scene file path
  double seconds = 5.0;
  double fps = 60.0;
  // Once the scene's objects exist, before their first frame (to adjust them); a text it returns is an error
  // that ends the run there.
  std::function<std::string()> afterLoad;
  // Around every frame; a text beforeFrame returns is an error that ends the run there.
  std::function<std::string()> beforeFrame;
  std::function<void()> afterFrame;
};

struct HeadlessResult {
  bool loaded = false;
  std::string error;  // why the scene did not load, or why beforeFrame ended the run
  std::string sceneName;
  long long frames = 0;
  double gameSeconds = 0.0;
  long long fixedSteps = 0;
  std::size_t nodes = 0;
};

HeadlessResult runHeadless(Engine& engine, const HeadlessOptions& options);
// Asks for the scene named by a build-list name, a build index or a file path; empty, or why there is none.
std::string requestScene(SceneManager& scenes, const std::string& scene);

// A digest of every node's name, activation and pose and every component's fields: equal for equal states.
// (Asked for by whoever compares states; a run does not spend a whole-scene walk on it.)
std::uint64_t stateHash(SceneRuntime& scene);

nlohmann::json toJson(const HeadlessResult& result);

}  // namespace airtime
