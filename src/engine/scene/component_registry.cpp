/*
 * Makes components and state steps from their names, giving null for an unknown one, and finds the
 * name again from an object.
 */
#include "platform/component_registry.h"

namespace airtime {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

std::string_view ComponentRegistry::nameOf(const Component& component) const {
  // typeid looks at the object's own class, so an unregistered subclass gives an empty name even
  // if its base is registered.
  auto it = names_.find(typeid(component));
  return it == names_.end() ? std::string_view{} : std::string_view(it->second);
}

std::unique_ptr<StateStep> ComponentRegistry::createStep(std::string_view name) const {
  auto it = stepFactories_.find(name);
  return it == stepFactories_.end() ? nullptr : it->second();
}

std::string_view ComponentRegistry::nameOf(const StateStep& step) const {
  auto it = stepNames_.find(typeid(step));
  return it == stepNames_.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace airtime
