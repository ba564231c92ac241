// Behaviour components: the game's code is a set of these, attached to scene nodes. The engine calls their
// hooks; the fields they list in visitFields() are what scene files and templates set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/fields.h"
#include "platform/object.h"

namespace airtime {

class Collider;
class Node;
class World;
struct Collision;

// Execution-order numbers: within one kind of hook, lower numbers run first, then creation order.
namespace execution_order {
inline constexpr int kControlHub = -100;
inline constexpr int kTouchRouting = -10;  // hands this frame's touches to 3D buttons before they look
inline constexpr int kDefault = 0;
inline constexpr int kVehicle = 100;
inline constexpr int kWheel = 200;
inline constexpr int kCamera = 900;
inline constexpr int kHud = 1000;
}  // namespace execution_order

// Fields that each read well but do not fit together (a name that matches nothing): where, as a JSON path below
// the component's own object in a scene file (e.g. "/states/1/transitions/0/to"), and what is wrong.
struct FieldFault {
  std::string path;
  std::string message;
};

// The step hooks and event hooks a class overrides, so that the scene calls each hook only on components that
// have one, and physics events are put together only for nodes that hear them.
namespace step_hooks {
inline constexpr std::uint8_t kPhysicsStep = 1;
inline constexpr std::uint8_t kFrame = 2;
inline constexpr std::uint8_t kGui = 4;
inline constexpr std::uint8_t kContact = 8;   // any of onContactBegin, onContactStay, onContactEnd
inline constexpr std::uint8_t kTrigger = 16;  // any of onTriggerEnter, onTriggerStay, onTriggerExit
inline constexpr std::uint8_t kAll = kPhysicsStep | kFrame | kGui | kContact | kTrigger;
}  // namespace step_hooks

template <class T>
constexpr std::uint8_t stepHooksOf();

// A new component that knows which step hooks its class overrides (one made otherwise gets every hook called).
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args);

class Component : public Object {
 public:
  ~Component() override = default;

  // The node it sits on; components exist on their own only while being built.
  Node& node() const { return *node_; }
  bool attached() const { return node_ != nullptr; }
  World& world() const;

  bool enabled() const { return enabled_; }
  // Runs onEnable / onDisable when this changes whether the component is live.
  void setEnabled(bool enabled);
  // Enabled, on a node that is active in the hierarchy and part of the running scene.
  bool isActiveAndEnabled() const;

  // The fields that scene files may set, by name. Subclasses list their own after their base's.
  virtual void visitFields(FieldVisitor&) {}
  // Checked once a scene or template file has set every field of every node; a fault fails the file's load.
  virtual std::optional<FieldFault> checkFields() const { return std::nullopt; }
  virtual int executionOrder() const { return execution_order::kDefault; }
  // The hooks of step_hooks its class overrides (all of them for a component not made by makeComponent).
  std::uint8_t stepHooks() const { return stepHooks_; }

  // --- Hooks, in the order of an object's life ---
  // Once, when the object first exists in an active part of the running scene.
  virtual void onCreate() {}
  // Each time the component becomes live (enabled on an active node), and after onCreate.
  virtual void onEnable() {}
  // Once, before the component's first physics step or frame.
  virtual void onStart() {}
  // Every fixed physics step.
  virtual void onPhysicsStep() {}
  // Every rendered frame.
  virtual void onFrame() {}
  // Every frame's immediate-mode GUI pass (headless runs too; only drawing is skipped there).
  virtual void onGui() {}
  virtual void onDisable() {}
  // Once, just before the component is freed.
  virtual void onDestroy() {}

  // --- Physics events, after each fixed step, to live components ---
  // On the node of the rigid body (or static collider) whose collider touches another.
  virtual void onContactBegin(const Collision&) {}
  virtual void onContactStay(const Collision&) {}
  virtual void onContactEnd(const Collision&) {}
  // On the trigger's node, and on the node of the other collider's rigid body (or the collider's own node).
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

 private:
  friend class Node;
  friend class SceneRuntime;
  friend class LiveRegistry;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // onCreate has run
  bool started_ = false;      // onStart has run
  bool live_ = false;         // onEnable ran without a matching onDisable
  bool destroying_ = false;   // destruction requested; freed at the end of the frame
  std::uint64_t serial_ = 0;  // creation order within the running scene
  std::size_t liveSlot_ = 0;  // where the scene's registry of live components keeps it
  std::uint8_t stepHooks_ = step_hooks::kAll;

  template <class T, class... Args>
  friend std::unique_ptr<T> makeComponent(Args&&... args);
};

// A hook's name looked up in T finds Component's own unless T (or a class between them) overrides it.
template <class T>
constexpr std::uint8_t stepHooksOf() {
  using Hook = void (Component::*)();
  using ContactHook = void (Component::*)(const Collision&);
  using TriggerHook = void (Component::*)(Collider&);
  std::uint8_t hooks = 0;
  if (!std::is_same_v<decltype(&T::onPhysicsStep), Hook>) hooks |= step_hooks::kPhysicsStep;
  if (!std::is_same_v<decltype(&T::onFrame), Hook>) hooks |= step_hooks::kFrame;
  if (!std::is_same_v<decltype(&T::onGui), Hook>) hooks |= step_hooks::kGui;
  if (!std::is_same_v<decltype(&T::onContactBegin), ContactHook> ||
      !std::is_same_v<decltype(&T::onContactStay), ContactHook> ||
      !std::is_same_v<decltype(&T::onContactEnd), ContactHook>)
    hooks |= step_hooks::kContact;
  if (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
      !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
      !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>)
    hooks |= step_hooks::kTrigger;
  return hooks;
}

template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->stepHooks_ = stepHooksOf<T>();
  return component;
}

}  // namespace airtime
