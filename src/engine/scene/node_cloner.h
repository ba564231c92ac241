// Copies a node tree with its components, outside the scene. References that point into the copied tree
// are pointed at the copy; references to anything else are kept.
#pragma once

#include <memory>

#include "platform/node.h"

namespace airtime {

class ComponentRegistry;
class SceneRuntime;

std::unique_ptr<Node> cloneTree(const Node& original, SceneRuntime& runtime, const ComponentRegistry& registry);

}  // namespace airtime
