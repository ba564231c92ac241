// Scene nodes: a tree of named objects with a pose, a tag, a layer and an active flag, carrying components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/quaternion.h"

namespace airtime {

class World;
class SceneRuntime;

// The layer named "UI": the driving display, the touch controls and the camera that 3D buttons are touched
// through.
inline constexpr int kUiLayer = 5;

class Node final : public Object {
 public:
  // Nodes are made by the world (World::createNode, instantiate, scene files), not by hand.
  Node(SceneRuntime& runtime, std::string name);
  ~Node() override;

  World& world() const;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  // 0..31; values outside are clamped.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its parents.
  bool activeInHierarchy() const;
  // Runs onEnable / onDisable (and a first onCreate) on the components whose liveness this changes.
  void setActive(bool active);
  // True while the node belongs to the running scene (templates and nodes being built do not).
  bool inScene() const { return inScene_; }

  // --- Tree ---
  Node* parent() const { return parent_; }
  // Moves this node under parent (null: to the top of the scene). keepWorldPose keeps where it stands.
  void setParent(Node* parent, bool keepWorldPose = true);
  Node& root();
  std::size_t childCount() const { return children_.size(); }
  Node& child(std::size_t index) const { return *children_[index]; }
  // A descendant by path of names separated by '/', e.g. "Body/Wheel FL"; null if absent.
  Node* find(std::string_view path) const;
  bool isChildOf(const Node& ancestor) const;
  // A new child node with identity local pose.
  Node& addChild(std::string name);

  // --- Pose ---
  // A pose that is not made of finite numbers (a NaN from a division by zero, an infinity) is ignored, with
  // one warning per run, so it cannot spread through the tree and the physics.
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    if (!finitePose(p)) return;
    localPosition_ = p;
    moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    q = q.normalized();
    if (!finitePose(q)) return;
    localRotation_ = q;
    moved();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    if (!finitePose(s)) return;
    localScale_ = s;
    moved();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 degrees) {
    Quaternion q = euler(degrees);
    if (!finitePose(q)) return;
    localRotation_ = q;
    moved();
  }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(euler(degrees)); }
  void setPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  // Local point to world point, with scale, rotation and position of this node and its parents.
  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  // Local direction to world direction: rotation only, length kept.
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  // Local vector to world vector: scale and rotation, no position.
  Vector3 transformVector(Vector3 local) const;
  Vector3 inverseTransformVector(Vector3 world) const;

  // --- Components ---
  // Adds a component; on a live node its onCreate and onEnable run at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = makeComponent<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  void attach(std::unique_ptr<Component> component);

  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_[index]; }

  // Remembered per class until the node's components change: game code asks the same node for the same
  // class every step, and a failed dynamic_cast compares class names.
  template <class T>
  T* getComponent() const {
    const std::type_info* kind = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.kind == kind) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get())) != nullptr) break;
    lookups_.push_back({kind, found});
    return found;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }
  // On this node or the nearest parent that has one.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
      if (T* found = n->getComponent<T>()) return found;
    return nullptr;
  }
  // On this node or its descendants, depth first; inactive descendants only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = getComponent<T>()) return found;
    for (const auto& c : children_)
      if (T* found = c->getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* c : getComponents<T>()) out.push_back(c);
    for (const auto& c : children_) c->getComponentsInChildren<T>(out, includeInactive);
  }

 private:
  friend class SceneRuntime;

  // Tells the scene when a node whose pose someone watches (or one above it) moves.
  void moved() {
    if (poseWatchers_ > 0) tellMoved();
  }
  void tellMoved();

  // True when every number is finite; otherwise warns (once per run) and gives false.
  bool finitePose(Vector3 v) const;
  bool finitePose(Quaternion q) const;

  SceneRuntime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool inScene_ = false;
  bool destroying_ = false;
  int poseWatchers_ = 0;  // watched poses at or below this node
  int sceneHandle_ = 0;  // which loaded scene a top node belongs to
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  struct Lookup {
    const std::type_info* kind;
    void* found;  // the T* getComponent<T> gives, or null
  };
  mutable std::vector<Lookup> lookups_;  // emptied whenever components_ changes
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

// Calls visit on node and every node below it, parents before children.
template <class Visit>
void forEachNode(Node& node, const Visit& visit) {
  visit(node);
  for (std::size_t i = 0; i < node.childCount(); ++i) forEachNode(node.child(i), visit);
}

template <class T>
Object* RefField<T>::resolveOn(Node& node) const {
  if constexpr (std::is_same_v<T, Node>) {
    return &node;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return node.getComponent<T>();
  } else {
    return nullptr;
  }
}

}  // namespace airtime
