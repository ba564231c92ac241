// Component classes, and the step classes of state machines, by the names scene files use for them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/component.h"
#include "platform/state_machine.h"

namespace airtime {

class ComponentRegistry {
 public:
  template <class T>
  void add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
    names_[typeid(T)] = name;
    factories_[std::move(name)] = [] { return makeComponent<T>(); };
  }
  template <class T>
  void addStep(std::string name) {
    static_assert(std::is_base_of_v<StateStep, T> && std::is_default_constructible_v<T>);
    stepNames_[typeid(T)] = name;
    stepFactories_[std::move(name)] = [] { return std::make_unique<T>(); };
  }

  // A new component of the named class, or null for a name nobody registered.
  std::unique_ptr<Component> create(std::string_view name) const;
  // The registered name of a component's class, or empty.
  std::string_view nameOf(const Component& component) const;
  // The same for state-machine steps.
  std::unique_ptr<StateStep> createStep(std::string_view name) const;
  std::string_view nameOf(const StateStep& step) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories_;
  std::unordered_map<std::type_index, std::string> names_;
  std::map<std::string, std::function<std::unique_ptr<StateStep>()>, std::less<>> stepFactories_;
  std::unordered_map<std::type_index, std::string> stepNames_;
};

}  // namespace airtime
