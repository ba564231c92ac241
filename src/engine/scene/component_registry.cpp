#include "platform/component_registry.h"

namespace airtime {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

std::string_view ComponentRegistry::nameOf(const Component& component) const {
  auto it = names_.find(typeid(component));
  return it == names_.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace airtime
