/*
 * Owns the top nodes of the running scene and drives the life of their components. Trees are built
 * detached, without callbacks; enterScene() then numbers their components and registers their
 * hooks, and refresh() calls onCreate(), onEnable() or onDisable() as the state of node and
 * component demands. destroy() marks and queues, while processDestruction() later runs the last
 * callbacks and frees the objects. Callbacks may change the tree, so refreshing and teardown walk
 * a snapshot of Ref handles, and removed objects are held until the hook lists have dropped them.
 */
#include "engine/scene/scene_runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scheduler.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/node_cloner.h"
#include "engine/scene/scene_file.h"
#include "platform/log.h"

namespace airtime {
namespace {

// Collects the handles before any callback runs. Callers that run callbacks test each handle
// again, since an earlier one may have removed a later component.
std::vector<Ref<Component>> componentsOf(Node& tree) {
  std::vector<Ref<Component>> found;
  forEachNode(tree, [&found](Node& n) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) found.emplace_back(n.component(i));
  });
  return found;
}

}  // namespace

SceneRuntime::SceneRuntime(Time& time, Scheduler& scheduler, const ComponentRegistry& registry)
    : time_(time), scheduler_(scheduler), registry_(registry) {}

// Teardown still runs callbacks and calls the scheduler, so the scheduler must outlive the
// runtime.
SceneRuntime::~SceneRuntime() { destroyEverything(); }

// Finishes the queued destructions first, then takes top nodes from the back until none is left,
// including those that callbacks add meanwhile. freed keeps the nodes alive until the hook lists
// are empty.
void SceneRuntime::destroyEverything() {
  processDestruction();
  tearingDown_ = true;
  std::vector<std::unique_ptr<Node>> freed;
  while (!roots_.empty()) freed.push_back(tearDown(*roots_.back()));
  hooks_.removeIf([](Component&) { return true; });
  tearingDown_ = false;
}

// The services are set after construction. For this accessor and those that follow, a pointer that
// is still null breaks the precondition, which assert checks in builds without NDEBUG.
Scenes& SceneRuntime::scenes() {
  assert(scenes_ && "the engine sets the scene list before the first frame");
  return *scenes_;
}

Settings& SceneRuntime::settings() {
  assert(settings_ && "the engine sets the settings store before the first frame");
  return *settings_;
}

Physics& SceneRuntime::physics() {
  assert(physics_ && "the engine sets the physics world before the first frame");
  return *physics_;
}

Input& SceneRuntime::input() {
  assert(input_ && "the engine sets the input before the first frame");
  return *input_;
}

Gui& SceneRuntime::gui() {
  assert(gui_ && "the engine sets the GUI before the first frame");
  return *gui_;
}

Graphics& SceneRuntime::graphics() {
  assert(graphics_ && "the engine sets the graphics settings before the first frame");
  return *graphics_;
}

NativePlatform& SceneRuntime::nativePlatform() {
  assert(nativePlatform_ && "the engine sets the native platform before the first frame");
  return *nativePlatform_;
}

InterstitialNetworks& SceneRuntime::interstitialNetworks() {
  assert(interstitialNetworks_ && "the engine sets the interstitial networks before the first frame");
  return *interstitialNetworks_;
}

Http& SceneRuntime::http() {
  assert(http_ && "the engine sets the web client before the first frame");
  return *http_;
}

SystemServices& SceneRuntime::system() {
  assert(system_ && "the engine sets the system services before the first frame");
  return *system_;
}

// --- Objects ---

const Node* SceneRuntime::loadResource(std::string_view path) {
  assert(assets_ && "the engine sets the asset store before the first frame");
  try {
    // "cars/rwd" becomes "templates/cars/rwd.json". The result is the store's own node, meant to
    // be copied with instantiate(). A template that cannot be used is logged and gives null.
    return &assets_->templateAt("templates/" + std::string(path) + ".json");
  } catch (const SceneFileError& e) {
    log::error("no resource \"" + std::string(path) + "\": " + e.what());
    return nullptr;
  }
}

Node& SceneRuntime::createNode(std::string name) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node& ref = *node;
  ref.sceneHandle_ = activeSceneHandle_;
  ref.inScene_ = true;
  roots_.push_back(std::move(node));
  return ref;
}

// The caller owns the node, and it is not in roots_. Its components get no callbacks until the
// tree enters the scene.
std::unique_ptr<Node> SceneRuntime::makeDetachedNode(std::string name) {
  return std::make_unique<Node>(*this, std::move(name));
}

void SceneRuntime::addDetachedChild(Node& parent, std::unique_ptr<Node> child) {
  // Both trees must be detached and the child must have no parent. Nothing is registered here;
  // enterScene() does that for the whole tree later.
  assert(!parent.inScene_ && !child->inScene_ && child->parent_ == nullptr);
  child->parent_ = &parent;
  parent.children_.push_back(std::move(child));
}

// The copy joins the scene only if it becomes a top node or its parent is in the scene. Under a
// detached parent it stays detached and runs no callbacks. The tree is linked before
// refreshTree(), so callbacks find it in its final place.
Node& SceneRuntime::instantiate(const Node& original, Node* parent) {
  std::unique_ptr<Node> copy = cloneTree(original, *this, registry_);
  Node& ref = *copy;
  if (parent == nullptr) {
    ref.sceneHandle_ = activeSceneHandle_;
    enterScene(ref);
    roots_.push_back(std::move(copy));
  } else {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(copy));
    if (parent->inScene_) enterScene(ref);
  }
  if (ref.inScene_) refreshTree(ref);
  return ref;
}

Node& SceneRuntime::instantiate(const Node& original, Vector3 position, Quaternion rotation) {
  std::unique_ptr<Node> copy = cloneTree(original, *this, registry_);
  // Set while the copy is still detached, so onCreate() and onEnable() already see the final pose.
  copy->setLocalPosition(position);
  copy->setLocalRotation(rotation);
  Node& ref = *copy;
  std::vector<std::unique_ptr<Node>> batch;
  batch.push_back(std::move(copy));
  adopt(std::move(batch), activeSceneHandle_);
  return ref;
}

void SceneRuntime::destroy(Node& node) {
  if (node.destroying_) return;
  // Only the top node is marked here; tearDown() marks the nodes below it. A second destroy() of
  // the same node returns above and is not queued twice.
  node.destroying_ = true;
  nodesToDestroy_.emplace_back(node);
  // Hooks, routines and delayed calls stop at once for the whole tree; the objects stay until the end of
  // the frame.
  for (Ref<Component>& c : componentsOf(node)) {
    markDestroying(*c);
    scheduler_.forget(*c);
  }
}

void SceneRuntime::destroy(Component& component) {
  if (component.destroying_) return;
  markDestroying(component);
  scheduler_.forget(component);
  componentsToDestroy_.emplace_back(component);
}

// Marks the top node, because unloading looks at the handles of top nodes. The whole tree around
// the given node is therefore kept.
void SceneRuntime::keepAcrossLoads(Node& node) { node.root().sceneHandle_ = kKeptHandle; }

// Searches depth first in sibling order and returns the first match. An inactive node hides itself
// and everything below it.
Node* SceneRuntime::findByName(std::string_view name) {
  Node* found = nullptr;
  auto search = [&](auto& self, Node& n) -> void {
    if (found || !n.activeSelf()) return;
    if (n.name() == name) {
      found = &n;
      return;
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) self(self, n.child(i));
  };
  for (auto& r : roots_) search(search, *r);
  return found;
}

const std::vector<Component*>& SceneRuntime::liveOfKind(std::type_index kind, bool (*matches)(const Component&)) {
  return live_.matching(kind, matches, layoutVersion_);
}

std::size_t SceneRuntime::countLiveOfKind(std::type_index kind, bool (*matches)(const Component&)) {
  return live_.count(kind, matches);
}

namespace {

// A node and its parents, the top one first.
std::vector<const Node*> lineOf(const Node& node) {
  std::vector<const Node*> line;
  for (const Node* n = &node; n != nullptr; n = n->parent()) line.push_back(n);
  std::reverse(line.begin(), line.end());
  return line;
}

template <class Owned, class T>
std::size_t indexIn(const std::vector<Owned>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const Owned& p) { return p.get() == item; });
  return static_cast<std::size_t>(it - list.begin());
}

}  // namespace

// Orders components as a depth-first walk of the scene meets them. On one node the attach order
// decides. Otherwise the lines of parents are compared up to the first difference: for A/B and
// A/C/D they part at index 1, so the positions of B and C among A's children decide.
bool SceneRuntime::comesBefore(const Component& a, const Component& b) const {
  const Node& na = a.node();
  const Node& nb = b.node();
  if (&na == &nb) return indexIn(na.components_, &a) < indexIn(na.components_, &b);
  std::vector<const Node*> la = lineOf(na), lb = lineOf(nb);
  std::size_t i = 0;
  while (i < la.size() && i < lb.size() && la[i] == lb[i]) ++i;
  // A node comes before everything below it.
  if (i == la.size()) return true;
  if (i == lb.size()) return false;
  // With no common parent the two top nodes differ, and their order in roots_ counts.
  const auto& siblings = i == 0 ? roots_ : la[i - 1]->children_;
  return indexIn(siblings, la[i]) < indexIn(siblings, lb[i]);
}

// Each node's count covers its whole subtree, so a change is added to the node and to every parent
// above it.
void SceneRuntime::addPoseWatchers(Node& node, int change) {
  for (Node* n = &node; n != nullptr; n = n->parent_) n->poseWatchers_ += change;
}

void SceneRuntime::markDestroying(Component& c) {
  if (c.destroying_) return;
  // Removed from live_ here, but c.live_ stays true so that finishComponent() still knows to call
  // onDisable().
  if (c.live_) live_.remove(c);
  c.destroying_ = true;
}

// Stops as soon as visit returns false. Sizes are read again at each step and nodes are reached by
// index, so a visit may add nodes or components while the walk runs.
void SceneRuntime::forEachLiveComponent(const std::function<bool(Component&)>& visit) {
  bool going = true;
  auto walk = [&](auto& self, Node& n) -> void {
    if (!going || !n.activeSelf()) return;
    for (std::size_t i = 0; going && i < n.componentCount(); ++i) {
      Component& c = n.component(i);
      if (c.live_ && !c.destroying_) going = visit(c);
    }
    for (std::size_t i = 0; going && i < n.childCount(); ++i) self(self, n.child(i));
  };
  for (std::size_t i = 0; going && i < roots_.size(); ++i) walk(walk, *roots_[i]);
}

// --- Delayed calls and routines ---

void SceneRuntime::invoke(Component& host, std::string name, std::function<void()> call, double delay) {
  scheduler_.invoke(host, std::move(name), std::move(call), delay, 0.0, false);
}

void SceneRuntime::invokeRepeating(Component& host, std::string name, std::function<void()> call, double delay,
                                   double period) {
  // A period of 0 or less passes false as the last argument, just as invoke() does for a single
  // call.
  scheduler_.invoke(host, std::move(name), std::move(call), delay, period, period > 0.0);
}

void SceneRuntime::cancelInvoke(Component& host, std::string_view name) { scheduler_.cancelInvoke(host, name); }

bool SceneRuntime::isInvoking(const Component& host, std::string_view name) const {
  return scheduler_.isInvoking(host, name);
}

RoutineId SceneRuntime::startRoutine(Component& host, Routine routine) {
  return scheduler_.startRoutine(host, std::move(routine));
}

void SceneRuntime::stopRoutine(RoutineId id) { scheduler_.stopRoutine(id); }

void SceneRuntime::stopAllRoutines(const Component& host) { scheduler_.stopAllRoutines(host); }

// --- Building and loading ---

void SceneRuntime::adopt(std::vector<std::unique_ptr<Node>> roots, int sceneHandle) {
  // Two passes: all roots enter the scene before the first callback runs, so onCreate() in one
  // root can already find the others.
  std::vector<Ref<Node>> batch;
  for (auto& r : roots) {
    r->sceneHandle_ = sceneHandle;
    enterScene(*r);
    batch.emplace_back(*r);
    roots_.push_back(std::move(r));
  }
  for (Ref<Node>& r : batch)
    if (r) refreshTree(*r);
}

void SceneRuntime::unloadScene(int sceneHandle) {
  std::vector<Node*> doomed;
  for (auto& r : roots_)
    if (r->sceneHandle_ == sceneHandle) doomed.push_back(r.get());
  // The old value is restored at the end, so an unload inside another teardown does not end the
  // outer one's state early.
  bool outer = tearingDown_;
  tearingDown_ = true;
  std::vector<std::unique_ptr<Node>> freed;
  for (Node* n : doomed) freed.push_back(tearDown(*n));
  hooks_.removeIf([](Component& c) { return c.destroying_; });
  tearingDown_ = outer;
}

void SceneRuntime::unloadAllButKept() {
  // The handles are collected first because unloadScene() edits roots_. Sorting and removing
  // duplicates turns 3, 1, 3 into 1, 3, so each scene is unloaded once.
  std::vector<int> handles;
  for (auto& r : roots_)
    if (r->sceneHandle_ != kKeptHandle) handles.push_back(r->sceneHandle_);
  std::sort(handles.begin(), handles.end());
  handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
  for (int h : handles) unloadScene(h);
}

// Gives the components rising serial numbers in walk order and registers their hooks. No callbacks
// run here; the caller follows with refreshTree().
void SceneRuntime::enterScene(Node& node) {
  layoutChanged();
  forEachNode(node, [&](Node& n) {
    n.inScene_ = true;
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
      Component& c = n.component(i);
      c.serial_ = nextSerial_++;
      hooks_.add(c, c.serial_, c.stepHooks_);
    }
  });
}

// --- Liveness ---

void SceneRuntime::refreshTree(Node& node) {
  for (Ref<Component>& c : componentsOf(node))
    if (c) refresh(*c);
}

// Can be called again at no cost: without a change of state nothing happens. onCreate() needs an
// active node but not an enabled component, so a disabled component is created now and gets
// onEnable() when it is enabled later.
void SceneRuntime::refresh(Component& c) {
  Node& n = c.node();
  // A function rather than a stored value, because onCreate() may deactivate the node or destroy
  // the component, and the state must be read again afterwards.
  auto nodeLive = [&] { return n.inScene_ && n.activeInHierarchy() && !c.destroying_; };
  if (nodeLive() && !c.created_) {
    // The flags are set before their callbacks, so a callback that leads back into refresh() does
    // not trigger the same one again.
    c.created_ = true;
    c.onCreate();
  }
  bool shouldBeLive = nodeLive() && c.enabled_;
  if (shouldBeLive && !c.live_) {
    c.live_ = true;
    live_.add(c);
    c.onEnable();
  } else if (!shouldBeLive && c.live_) {
    c.live_ = false;
    // markDestroying() has already taken a doomed component out of live_.
    if (!c.destroying_) live_.remove(c);
    c.onDisable();
    // Routines belong to active objects: they end when the node goes inactive, not when only disabled.
    if (!n.activeInHierarchy()) scheduler_.stopAllRoutines(c);
  }
}

void SceneRuntime::activationChanged(Node& node) {
  if (node.inScene_) refreshTree(node);
}

void SceneRuntime::enabledChanged(Component& component) {
  if (component.node().inScene_) refresh(component);
}

void SceneRuntime::attached(Component& component) {
  layoutChanged();
  // On a detached node there is nothing to register yet; enterScene() does it when the tree joins
  // the scene.
  if (!component.node().inScene_) return;
  component.serial_ = nextSerial_++;
  hooks_.add(component, component.serial_, component.stepHooks_);
  refresh(component);
}

void SceneRuntime::reparent(Node& node, Node* newParent) {
  if (newParent == node.parent_) return;
  if (newParent && (newParent == &node || newParent->isChildOf(node))) {
    log::error("cannot move node '" + node.name() + "' under itself or one of its children");
    return;
  }
  // A detached top node is owned by its holder and is not in roots_, so unlink() could not find
  // it.
  if (!node.inScene_ && node.parent_ == nullptr) {
    log::error("cannot move the top node of a template: '" + node.name() + "'");
    return;
  }
  if (newParent && newParent->inScene_ != node.inScene_) {
    log::error("cannot move node '" + node.name() + "' between a template and the running scene");
    return;
  }
  // Read before unlinking, since the handle is kept on the top node. A child of a kept tree that
  // becomes a top node itself thus stays kept.
  int handle = node.root().sceneHandle_;
  int watched = node.poseWatchers_;
  // The subtree's watchers leave the counts of the old parents and join those of the new ones. A
  // node with 2 watchers lowers each old parent by 2.
  if (node.parent_) addPoseWatchers(*node.parent_, -watched);
  std::unique_ptr<Node> owned = unlink(node);
  layoutChanged();
  node.parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(owned));
    addPoseWatchers(*newParent, watched);
  } else {
    node.sceneHandle_ = handle;
    roots_.push_back(std::move(owned));
  }
  if (watched > 0) watchedPoseMoved();
  // The new parent may be active where the old one was not, or the reverse, so components may need
  // to be enabled or disabled.
  if (node.inScene_) refreshTree(node);
}

// --- Frame stages ---

void SceneRuntime::runStarts() {
  HookOrder& starting = hooks_.starting;
  starting.mergePending();
  bool started = false;
  // The length is fixed before the loop, so the pass covers the components merged at its start.
  for (std::size_t i = 0, n = starting.size(); i < n; ++i) {
    Component& c = starting[i];
    if (c.live_ && !c.started_ && !c.destroying_) {
      c.started_ = true;
      started = true;
      c.onStart();
    }
  }
  // Components that were not live stay in the list and get onStart() in a later pass.
  if (started) starting.removeIf([](Component& c) { return c.started_; });
}

void SceneRuntime::runHook(HookOrder& list, void (Component::*hook)()) {
  list.mergePending();
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component& c = list[i];
    // started_ is required, so a component that has not had onStart() gets no frame, physics or
    // GUI hook.
    if (c.live_ && c.started_ && !c.destroying_) (c.*hook)();
  }
}

void SceneRuntime::runPhysicsHooks() { runHook(hooks_.physicsStep, &Component::onPhysicsStep); }
void SceneRuntime::runFrameHooks() { runHook(hooks_.frame, &Component::onFrame); }
void SceneRuntime::runGuiHooks() { runHook(hooks_.gui, &Component::onGui); }

// --- Destruction ---

void SceneRuntime::processDestruction() {
  // Callbacks may destroy more objects, so this repeats until both queues stay empty. Swapping the
  // queues out lets new entries collect for the next round.
  while (!nodesToDestroy_.empty() || !componentsToDestroy_.empty()) {
    std::vector<Ref<Node>> nodes;
    nodes.swap(nodesToDestroy_);
    std::vector<Ref<Component>> components;
    components.swap(componentsToDestroy_);

    // These keep the objects alive until removeIf() has dropped them from the hook lists at the
    // end of the round.
    std::vector<std::unique_ptr<Node>> freedNodes;
    std::vector<std::unique_ptr<Component>> freedComponents;
    for (Ref<Node>& ref : nodes) {
      Node* n = ref.get();
      // A node under another doomed node goes with it.
      if (n == nullptr || (n->parent_ && n->parent_->destroying_)) continue;
      freedNodes.push_back(tearDown(*n));
    }
    for (Ref<Component>& ref : components) {
      Component* c = ref.get();
      // The component of a doomed node is finished and freed with that node.
      if (c == nullptr || c->node().destroying_) continue;
      finishComponent(*c);
      auto& list = c->node().components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      freedComponents.push_back(std::move(*it));
      list.erase(it);
      c->node().lookups_.clear();
      layoutChanged();
    }
    hooks_.removeIf([](Component& c) { return c.destroying_; });
  }
}

std::unique_ptr<Node> SceneRuntime::tearDown(Node& node) {
  forEachNode(node, [this](Node& n) {
    // The whole tree is marked before the first callback, so no component in it still counts as
    // live when onDisable() and onDestroy() run.
    n.destroying_ = true;
    for (std::size_t i = 0; i < n.componentCount(); ++i) markDestroying(n.component(i));
  });
  for (Ref<Component>& c : componentsOf(node))
    if (c) finishComponent(*c);
  return unlink(node);
}

void SceneRuntime::finishComponent(Component& c) {
  markDestroying(c);
  if (c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  // A component whose node was never active in the scene had no onCreate() and gets no onDestroy()
  // either.
  if (c.created_) c.onDestroy();
  // Comes after the callbacks, to drop routines and delayed calls that they may have started on
  // this component.
  scheduler_.forget(c);
}

// Takes the node out of its parent's list, or out of roots_, and hands ownership to the caller.
// Dropping the result would free the whole subtree.
std::unique_ptr<Node> SceneRuntime::unlink(Node& node) {
  auto& siblings = node.parent_ ? node.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&node](auto& p) { return p.get() == &node; });
  assert(it != siblings.end());
  std::unique_ptr<Node> owned = std::move(*it);
  siblings.erase(it);
  node.parent_ = nullptr;
  layoutChanged();
  return owned;
}

}  // namespace airtime
