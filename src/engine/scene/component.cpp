/*
 * Passes a component's enabled switch on to its scene, but only for a real change and only once a
 * node holds it.
 */
#include "platform/component.h"

#include "engine/scene/scene_runtime.h"

namespace airtime {

World& Component::world() const { return node_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (node_ != nullptr) static_cast<SceneRuntime&>(node_->world()).enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return live_ && !destroying_; }

}  // namespace airtime
