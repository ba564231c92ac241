/*
 * Implements the nodes of the scene tree, which own their children and components and store their
 * pose relative to the parent. World poses are worked out on request by walking up to the root,
 * and world setters convert into the parent's frame first. Changes that concern the scene, such as
 * activation, a new parent or an attached component, are handed to SceneRuntime.
 */
#include "platform/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>

#include "engine/log/printable.h"
#include "engine/scene/scene_runtime.h"
#include "platform/log.h"

namespace airtime {
namespace {

// Divides per axis and gives 0 where the divisor is 0, so a node scaled flat yields no infinities:
// (4, 6, 5) by (2, 3, 0) is (2, 2, 0).
Vector3 divide(Vector3 a, Vector3 b) {
  auto safe = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

bool allFinite(std::initializer_list<float> numbers, const std::string& node) {
  if (std::all_of(numbers.begin(), numbers.end(), [](float x) { return std::isfinite(x); })) return true;
  // Shared by all nodes; exchange() lets just one caller see false, so the warning appears once
  // even with several threads.
  static std::atomic<bool> warned = false;
  if (!warned.exchange(true))
    log::warning("node " + inQuotes(node) + ": a pose that is not a finite number was ignored (only said once)");
  return false;
}

// Multiplies scales per axis up the chain and ignores rotation, so it is inexact where a rotated
// node sits under an uneven scale.
Vector3 lossyScale(const Node* n) {
  Vector3 s = Vector3::one();
  for (; n != nullptr; n = n->parent()) s = scale(s, n->localScale());
  return s;
}

}  // namespace

Node::Node(SceneRuntime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Node::~Node() = default;

World& Node::world() const { return *runtime_; }

void Node::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  runtime_->activationChanged(*this);
}

void Node::setParent(Node* parent, bool keepWorldPose) {
  // The world pose must be taken before reparent(), because it is computed through the current
  // parent.
  Vector3 p = position();
  Quaternion q = rotation();
  Vector3 s = lossyScale(this);
  runtime_->reparent(*this, parent);
  // If the runtime did not make the change, parent_ differs from parent and the local pose is left
  // alone.
  if (keepWorldPose && parent_ == parent) {
    setPosition(p);
    setRotation(q);
    // A world scale of 6 under a parent of world scale 2 becomes a local 3; without a parent the
    // divisor is one.
    localScale_ = divide(s, lossyScale(parent_));
  }
}

Node& Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

// Follows child names separated by '/': "Body/Arm" looks for Body here, then Arm below it. The
// first child with a matching name is taken, with no return to a later namesake, and an empty path
// gives this node.
Node* Node::find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == name) {
        next = c.get();
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(current);
}

bool Node::isChildOf(const Node& ancestor) const {
  // Starts at the parent, so a node is not a child of itself.
  for (const Node* n = parent_; n != nullptr; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

Node& Node::addChild(std::string name) {
  auto child = std::make_unique<Node>(*runtime_, std::move(name));
  Node& ref = *child;
  child->parent_ = this;
  // Copied from the parent so that the new subtree agrees with it about being in the scene.
  child->inScene_ = inScene_;
  children_.push_back(std::move(child));
  return ref;
}

Vector3 Node::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Node::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quaternion Node::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// World rotation is the parent's times the local one, so the parent's inverse goes on the left.
void Node::setRotation(Quaternion q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

bool Node::finitePose(Vector3 v) const { return allFinite({v.x, v.y, v.z}, name_); }

bool Node::finitePose(Quaternion q) const { return allFinite({q.x, q.y, q.z, q.w}, name_); }

void Node::setPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

// Scales, rotates, then shifts, and repeats in the parent. With scale 2, no rotation and position
// (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
Vector3 Node::transformPoint(Vector3 local) const {
  Vector3 inParent = localPosition_ + localRotation_ * scale(localScale_, local);
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

// Undoes the steps in reverse, outermost parent first: (7, 0, 0) loses the shift to give (6, 0,
// 0), then the scale to give (3, 0, 0).
Vector3 Node::inverseTransformPoint(Vector3 world) const {
  Vector3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
  return divide(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

// Leaves out the position, as a vector has direction and length but no place.
Vector3 Node::transformVector(Vector3 local) const {
  Vector3 inParent = localRotation_ * scale(localScale_, local);
  return parent_ ? parent_->transformVector(inParent) : inParent;
}

Vector3 Node::inverseTransformVector(Vector3 world) const {
  Vector3 inParent = parent_ ? parent_->inverseTransformVector(world) : world;
  return divide(localRotation_.inverse() * inParent, localScale_);
}

void Node::tellMoved() { runtime_->watchedPoseMoved(); }

void Node::attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Set before attached() runs, so the runtime receives a component that already knows its node.
  ref.node_ = this;
  components_.push_back(std::move(component));
  lookups_.clear();
  runtime_->attached(ref);
}

}  // namespace airtime
