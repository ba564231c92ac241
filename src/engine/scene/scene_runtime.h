// The running scene: owns every node in it, keeps components' liveness (create / enable / disable) in step
// with the tree, dispatches the per-step hooks in execution order and carries out deferred destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random_source.h"
#include "engine/scene/hook_order.h"
#include "engine/scene/live_registry.h"
#include "engine/state_machine/state_machine_list.h"
#include "platform/world.h"

namespace airtime {

class AssetStore;
class ComponentRegistry;
class Scheduler;

class SceneRuntime final : public World {
 public:
  // The scene handle of nodes kept across scene loads.
  static constexpr int kKeptHandle = -1;

  SceneRuntime(Time& time, Scheduler& scheduler, const ComponentRegistry& registry);
  // Destroys what is left, running the components' onDisable and onDestroy.
  ~SceneRuntime() override;
  // The same, while the rest of the engine is still there for those hooks to use.
  void destroyEverything();

  void setScenes(Scenes& scenes) { scenes_ = &scenes; }
  void setSettings(Settings& settings) { settings_ = &settings; }
  void setPhysics(Physics& physics) { physics_ = &physics; }
  void setInput(Input& input) { input_ = &input; }
  void setGui(Gui& gui) { gui_ = &gui; }
  void setGraphics(Graphics& graphics) { graphics_ = &graphics; }
  void setNativePlatform(NativePlatform& platform) { nativePlatform_ = &platform; }
  void setInterstitialNetworks(InterstitialNetworks& networks) { interstitialNetworks_ = &networks; }
  void setHttp(Http& http) { http_ = &http; }
  void setSystem(SystemServices& system) { system_ = &system; }
  void setAssets(AssetStore& assets) { assets_ = &assets; }
  const ComponentRegistry& registry() const { return registry_; }
  StateMachineList& stateMachines() { return stateMachines_; }

  // --- World ---
  Time& time() override { return time_; }
  Scenes& scenes() override;
  Settings& settings() override;
  Physics& physics() override;
  Input& input() override;
  Gui& gui() override;
  Graphics& graphics() override;
  Random& random() override { return random_; }
  NativePlatform& nativePlatform() override;
  InterstitialNetworks& interstitialNetworks() override;
  Http& http() override;
  SystemServices& system() override;
  Node& createNode(std::string name) override;
  Node& instantiate(const Node& original, Node* parent = nullptr) override;
  Node& instantiate(const Node& original, Vector3 position, Quaternion rotation) override;
  void destroy(Node& node) override;
  void destroy(Component& component) override;
  const Node* loadResource(std::string_view path) override;
  void keepAcrossLoads(Node& node) override;
  Node* findByName(std::string_view name) override;
  void forEachLiveComponent(const std::function<bool(Component&)>& visit) override;
  std::uint64_t layoutVersion() const override { return layoutVersion_; }
  void invoke(Component& host, std::string name, std::function<void()> call, double delay) override;
  void invokeRepeating(Component& host, std::string name, std::function<void()> call, double delay,
                       double period) override;
  void cancelInvoke(Component& host, std::string_view name) override;
  bool isInvoking(const Component& host, std::string_view name) const override;
  RoutineId startRoutine(Component& host, Routine routine) override;
  void stopRoutine(RoutineId id) override;
  void stopAllRoutines(const Component& host) override;

  // --- Building and loading ---
  // A node outside the scene (a template, or a tree being built); no hooks run on it.
  std::unique_ptr<Node> makeDetachedNode(std::string name);
  // Puts a tree built outside the scene under a node that is outside the scene too.
  void addDetachedChild(Node& parent, std::unique_ptr<Node> child);
  // Puts built trees at the top of scene `sceneHandle`, then runs onCreate and onEnable on all of them, so
  // that those hooks already see every object of the batch.
  void adopt(std::vector<std::unique_ptr<Node>> roots, int sceneHandle);
  // Destroys at once every top node of that scene (of every scene but kKeptHandle for `allButKept`).
  void unloadScene(int sceneHandle);
  void unloadAllButKept();
  // True while unloadScene or destroyEverything runs the destroyed objects' last hooks.
  bool tearingDown() const { return tearingDown_; }
  int activeSceneHandle() const { return activeSceneHandle_; }
  void setActiveSceneHandle(int handle) { activeSceneHandle_ = handle; }
  std::size_t rootCount() const { return roots_.size(); }
  Node& root(std::size_t index) const { return *roots_[index]; }

  // --- Frame stages ---
  void runStarts();
  void runPhysicsHooks();
  void runFrameHooks();
  void runGuiHooks();
  // Frees what was destroyed during the frame, running onDisable and onDestroy first.
  void processDestruction();

  // --- Called by Node and Component when the tree or a flag changes ---
  void activationChanged(Node& node);
  void enabledChanged(Component& component);
  void attached(Component& component);
  void reparent(Node& node, Node* newParent);

  // --- Watched poses ---
  // A node whose world pose someone must learn of when it changes (a static collider's): the count grows
  // whenever it or a node above it moves, so that the watcher need not compare every pose every step.
  void watchPose(Node& node) { addPoseWatchers(node, 1); }
  void unwatchPose(Node& node) { addPoseWatchers(node, -1); }
  std::uint64_t watchedPoseMoves() const { return watchedPoseMoves_; }
  void watchedPoseMoved() { ++watchedPoseMoves_; }

 protected:
  const std::vector<Component*>& liveOfKind(std::type_index kind, bool (*matches)(const Component&)) override;
  std::size_t countLiveOfKind(std::type_index kind, bool (*matches)(const Component&)) override;

 private:
  // True when a walk of the scene tree meets a before b.
  bool comesBefore(const Component& a, const Component& b) const;
  // Marks a component as going away; it leaves the registry of live ones at once.
  void markDestroying(Component& component);
  void layoutChanged() { ++layoutVersion_; }
  // Counts watched poses on node and every node above it.
  static void addPoseWatchers(Node& node, int change);
  void enterScene(Node& node);
  void refreshTree(Node& node);
  void refresh(Component& component);
  void runHook(HookOrder& list, void (Component::*hook)());
  // Runs the end-of-life hooks of a tree (or one component) and unlinks it; returns ownership to free.
  std::unique_ptr<Node> tearDown(Node& node);
  void finishComponent(Component& component);
  // Takes a node out of its parent's children (or the top nodes) and hands over its ownership.
  std::unique_ptr<Node> unlink(Node& node);

  Time& time_;
  Scheduler& scheduler_;
  const ComponentRegistry& registry_;
  Scenes* scenes_ = nullptr;
  Settings* settings_ = nullptr;
  Physics* physics_ = nullptr;
  Input* input_ = nullptr;
  Gui* gui_ = nullptr;
  Graphics* graphics_ = nullptr;
  NativePlatform* nativePlatform_ = nullptr;
  InterstitialNetworks* interstitialNetworks_ = nullptr;
  Http* http_ = nullptr;
  SystemServices* system_ = nullptr;
  AssetStore* assets_ = nullptr;
  RandomSource random_;
  StateMachineList stateMachines_;
  std::vector<std::unique_ptr<Node>> roots_;
  StepHooks hooks_;
  LiveRegistry live_{[this](const Component& a, const Component& b) { return comesBefore(a, b); }};
  std::uint64_t layoutVersion_ = 1;
  std::uint64_t watchedPoseMoves_ = 0;
  std::uint64_t nextSerial_ = 1;
  int activeSceneHandle_ = 0;
  bool tearingDown_ = false;
  std::vector<Ref<Node>> nodesToDestroy_;
  std::vector<Ref<Component>> componentsToDestroy_;
};

}  // namespace airtime
