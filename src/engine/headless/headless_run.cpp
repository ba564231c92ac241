/*
 * Loads a scene, steps the engine through a set number of frames and gathers the figures of the
 * run. runHeadless queues the scene through requestScene, has the scene manager load it, then runs
 * the frames with the caller's hooks around them. Every early return for an error leaves loaded
 * false, and toJson then writes only the error. stateHash is separate from a run: it turns the
 * node tree into JSON through describe and hashes the text.
 */
#include "engine/headless/headless_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/frame_clock.h"
#include "engine/log/printable.h"
#include "engine/scene/field_json.h"

namespace airtime {
namespace {

// Appends the node to out and recurses into its children, depth first. The "components" and
// "children" keys come into being on the first push, so a node without any lacks the key.
void describe(Node& node, const ComponentRegistry& registry, nlohmann::json& out) {
  Vector3 p = node.position();
  Quaternion q = node.rotation();
  nlohmann::json n = {{"name", node.name()}, {"active", node.activeSelf()}, {"pose", {p.x, p.y, p.z, q.x, q.y, q.z, q.w}}};
  // References are written as names, since addresses would differ between runs. Two targets with
  // the same name therefore look alike in the hash.
  ReferenceWriter names = [](Object& target) -> nlohmann::json {
    if (auto* asNode = dynamic_cast<Node*>(&target)) return asNode->name();
    if (auto* asComponent = dynamic_cast<Component*>(&target)) return asComponent->node().name();
    return "asset";
  };
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    Component& c = node.component(i);
    n["components"].push_back({{"type", registry.nameOf(c)}, {"fields", writeFields(c, names)}});
  }
  for (std::size_t i = 0; i < node.childCount(); ++i) describe(node.child(i), registry, n["children"]);
  out.push_back(std::move(n));
}

}  // namespace

std::uint64_t stateHash(SceneRuntime& scene) {
  nlohmann::json state = nlohmann::json::array();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) describe(scene.root(i), scene.registry(), state);
  // FNV-1a over the text: stable across runs and builds, unlike std::hash.
  std::uint64_t hash = 14695981039346656037ull;
  // The multiplication wraps modulo 2^64, which unsigned arithmetic defines.
  for (unsigned char c : state.dump()) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Only places the request; runHeadless carries it out with processRequests. A build name is tried
// first, so a scene named "3" wins over index 3, and an index wins over a file of that name.
std::string requestScene(SceneManager& scenes, const std::string& scene) {
  // At most nine digits, so the largest value, 999999999, fits an int and std::stoi cannot
  // overflow. A longer number or one with a sign is taken as a path.
  bool digits = !scene.empty() && scene.size() < 10 &&
                std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (scenes.isInBuild(scene)) {
    scenes.load(scene);
  } else if (digits) {
    scenes.load(std::stoi(scene));
  } else if (std::error_code ignored; std::filesystem::exists(std::filesystem::symlink_status(scene, ignored))) {
    scenes.loadFile(scene);  // whatever it is: the reader says why it cannot be read
  } else {
    const std::string& unreadable = scenes.build().problem();
    return "no scene named " + inQuotes(scene) + " in the build and no such file" +
           (unreadable.empty() ? "" : " (the build list cannot be used: " + unreadable + ")");
  }
  return {};
}

HeadlessResult runHeadless(Engine& engine, const HeadlessOptions& options) {
  HeadlessResult result;
  SceneManager& scenes = engine.scenes();
  result.error = requestScene(scenes, options.scene);
  if (!result.error.empty()) return result;

  // Loads now instead of in the first frame, so that a failure is known here and afterLoad finds
  // the objects.
  scenes.processRequests();
  if (!scenes.lastError().empty()) {
    result.error = scenes.lastError();
    return result;
  }
  if (options.afterLoad) {
    result.error = options.afterLoad();
    if (!result.error.empty()) return result;
  }
  VirtualClock clock(options.fps);
  // 5 seconds at 60 frames per second give 300 frames; 0 seconds still give one.
  long long frames = std::max(1LL, std::llround(options.seconds * options.fps));
  for (long long i = 0; i < frames; ++i) {
    if (options.beforeFrame) {
      result.error = options.beforeFrame();
      if (!result.error.empty()) return result;
    }
    // Web replies reach the frame after the one that asked, on a fast machine as on a slow one.
    engine.http().waitForRequests();
    engine.runFrame(clock.nextFrameSeconds());
    if (options.afterFrame) options.afterFrame();
    // Checked after afterFrame, so the hook also sees the frame in which the game quit.
    if (engine.quitRequested()) break;  // the game quit itself
  }

  result.loaded = true;
  // The scene active at the end, which can differ from the requested one if the game changed
  // scenes.
  result.sceneName = scenes.activeName();
  result.frames = engine.time().frameCount();
  result.gameSeconds = engine.time().time();
  result.fixedSteps = engine.fixedStepCount();
  for (std::size_t i = 0; i < engine.scene().rootCount(); ++i)
    forEachNode(engine.scene().root(i), [&result](Node&) { ++result.nodes; });
  return result;
}

nlohmann::json toJson(const HeadlessResult& r) {
  if (!r.loaded) return {{"loaded", false}, {"error", r.error}};
  return {{"loaded", true},          {"scene", r.sceneName}, {"frames", r.frames}, {"gameSeconds", r.gameSeconds},
          {"fixedSteps", r.fixedSteps}, {"nodes", r.nodes}};
}

}  // namespace airtime
