// Every component class of the game, by the names scene files use.
#pragma once

#include "platform/component_registry.h"

namespace airtime {

void registerGameComponents(ComponentRegistry& registry);

}  // namespace airtime
