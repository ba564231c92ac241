// Small components for engine tests: one that writes each hook it receives to a journal, and one with a
// field of every kind scene files can set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component_registry.h"
#include "platform/asset.h"
#include "platform/color.h"
#include "platform/node.h"
#include "platform/state_machine.h"
#include "platform/world.h"

namespace airtime {

// Every hook call of every Journaled component, as "label:hook".
std::vector<std::string>& journal();

class Journaled : public Component {
 public:
  std::string label = "?";
  int order = 0;

  void visitFields(FieldVisitor& f) override {
    field(f, "label", label);
    field(f, "order", order);
  }
  int executionOrder() const override { return order; }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onPhysicsStep() override { note("physics"); }
  void onFrame() override { note("frame"); }
  void onGui() override { note("gui"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void note(std::string_view hook) const { journal().push_back(label + ":" + std::string(hook)); }
};

enum class Mode { Slow, Fast, Reverse };
inline constexpr std::string_view kModeNames[] = {"Slow", "Fast", "Reverse"};

class AllFields : public Component {
 public:
  bool flag = false;
  int count = 7;
  float speed = 1.5f;
  std::string text = "default";
  Vector2 stick{0.5f, 0.5f};
  Vector3 offset{1, 2, 3};
  Color tint = Color::white();
  Mode mode = Mode::Slow;
  std::vector<float> gears;
  std::vector<Ref<Node>> wheels;
  Ref<Node> target;
  Ref<Journaled> journaled;
  Ref<TextAsset> note;
  Ref<Node> prefab;

  void visitFields(FieldVisitor& f) override {
    field(f, "flag", flag);
    field(f, "count", count);
    field(f, "speed", speed);
    field(f, "text", text);
    field(f, "stick", stick);
    field(f, "offset", offset);
    field(f, "tint", tint);
    enumField(f, "mode", mode, kModeNames);
    field(f, "gears", gears);
    field(f, "wheels", wheels);
    field(f, "target", target);
    field(f, "journaled", journaled);
    field(f, "note", note);
    field(f, "prefab", prefab);
  }
};

// A state-machine step that writes "label:enter" and "label:exit" to the journal; with `holds` it does not
// finish by itself (release() finishes it).
class JournalStep : public StateStep {
 public:
  std::string label = "?";
  bool holds = false;

  void visitFields(FieldVisitor& f) override {
    field(f, "label", label);
    field(f, "holds", holds);
  }
  void onEnter() override {
    journal().push_back(label + ":enter");
    if (!holds) finish();
  }
  void onExit() override { journal().push_back(label + ":exit"); }
  void release() { finish(); }
};

// Compiled once in test_components.cpp: instantiating the registry's templates for these classes is the
// costly part of every test file that makes an engine.
void registerTestComponents(ComponentRegistry& registry);

}  // namespace airtime
