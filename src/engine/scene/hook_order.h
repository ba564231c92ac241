// The order in which components receive each kind of hook: by their class's execution-order number, then by
// creation. Components registered during a pass join at the next pass, so a pass never sees its list change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/component.h"

namespace airtime {

class HookOrder {
 public:
  void add(Component& component, std::uint64_t serial) { pending_.push_back({component.executionOrder(), serial, &component}); }

  // Merges components added since the last call into the ordered list.
  void mergePending() {
    if (pending_.empty()) return;
    std::vector<Entry> added;
    added.swap(pending_);
    std::sort(added.begin(), added.end());
    std::vector<Entry> merged;
    merged.reserve(ordered_.size() + added.size());
    std::merge(ordered_.begin(), ordered_.end(), added.begin(), added.end(), std::back_inserter(merged));
    ordered_.swap(merged);
  }

  // Drops every entry whose component satisfies gone(component); called before such components are freed.
  template <class Predicate>
  void removeIf(Predicate gone) {
    auto test = [&gone](const Entry& e) { return gone(*e.component); };
    std::erase_if(ordered_, test);
    std::erase_if(pending_, test);
  }

  std::size_t size() const { return ordered_.size(); }
  Component& operator[](std::size_t index) const { return *ordered_[index].component; }

 private:
  struct Entry {
    int order;
    std::uint64_t serial;
    Component* component;
    bool operator<(const Entry& o) const { return order != o.order ? order < o.order : serial < o.serial; }
  };
  std::vector<Entry> ordered_;
  std::vector<Entry> pending_;
};

// The lists the scene's passes walk: every component until it has started, and for each step hook the
// components whose class has one.
class StepHooks {
 public:
  void add(Component& component, std::uint64_t serial, std::uint8_t hooks) {
    starting.add(component, serial);
    if (hooks & step_hooks::kPhysicsStep) physicsStep.add(component, serial);
    if (hooks & step_hooks::kFrame) frame.add(component, serial);
    if (hooks & step_hooks::kGui) gui.add(component, serial);
  }
  template <class Predicate>
  void removeIf(Predicate gone) {
    for (HookOrder* list : {&starting, &physicsStep, &frame, &gui}) list->removeIf(gone);
  }

  HookOrder starting;  // those that have not started yet
  HookOrder physicsStep;
  HookOrder frame;
  HookOrder gui;
};

}  // namespace airtime
