// Behaviour components: the game's code is a set of these, attached to scene nodes. The engine calls their
// hooks; the fields they list in visitFields() are what scene files and templates set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
};

}  // namespace airtime
