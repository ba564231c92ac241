/*
 * Copies a node tree in two passes. copyInto() walks the original, makes the nodes and components,
 * and records each pair in copies_. copyFields() then writes each original component's fields to
 * JSON and reads them into its copy, sending references through copies_. The second pass has to
 * wait for the first, because a field may refer to a node or component that is copied later in the
 * walk.
 */
#include "engine/scene/node_cloner.h"

#include <unordered_map>
#include <vector>

#include "platform/component_registry.h"
#include "engine/scene/field_json.h"
#include "engine/scene/scene_runtime.h"
#include "platform/log.h"

namespace airtime {
namespace {

struct CopiedComponent {
  Component* original;
  Component* copy;
};

class Cloner {
 public:
  Cloner(SceneRuntime& runtime, const ComponentRegistry& registry) : runtime_(runtime), registry_(registry) {}

  std::unique_ptr<Node> copyTree(const Node& original) {
    std::unique_ptr<Node> root = runtime_.makeDetachedNode(original.name());
    copyInto(original, *root);
    copyFields();
    return root;
  }

 private:
  void copyInto(const Node& from, Node& to) {
    copies_[&from] = &to;
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.setActive(from.activeSelf());
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    for (std::size_t i = 0; i < from.componentCount(); ++i) {
      Component& c = from.component(i);
      std::unique_ptr<Component> copy = registry_.create(registry_.nameOf(c));
      // A component without a registered class is logged and left out, while the rest of the tree
      // is still copied. It gets no entry in copies_, so references to it keep pointing at the
      // original.
      if (!copy) {
        log::error("cannot copy a component of unregistered class " + typeName(typeid(c)) + " on node '" +
                   from.name() + "'");
        continue;
      }
      copy->setEnabled(c.enabled());
      copies_[&c] = copy.get();
      components_.push_back({&c, copy.get()});
      to.attach(std::move(copy));
    }
    for (std::size_t i = 0; i < from.childCount(); ++i) copyInto(from.child(i), to.addChild(from.child(i).name()));
  }

  void copyFields() {
    std::vector<Object*> targets;
    ReferenceWriter write = [&targets](Object& target) {
      // The JSON holds only a position in targets: a component's first two references become
      // {"ref": 0} and {"ref": 1}. The reader turns them back into pointers.
      targets.push_back(&target);
      return nlohmann::json{{"ref", targets.size() - 1}};
    };
    ReferenceReader read = [&](const nlohmann::json& value, ReferenceField&, const std::string&) -> Object* {
      Object* target = targets[value.at("ref").get<std::size_t>()];
      auto it = copies_.find(target);
      return it == copies_.end() ? target : it->second;
    };
    for (const CopiedComponent& c : components_) {
      // Positions count from 0 again for each component, so targets must be emptied before its
      // fields are written, not between writing and reading.
      targets.clear();
      nlohmann::json fields = writeFields(*c.original, write);
      readFields(*c.copy, fields, "", read, {}, FieldValues::Copied);
    }
  }

  SceneRuntime& runtime_;
  const ComponentRegistry& registry_;
  std::unordered_map<const Object*, Object*> copies_;
  std::vector<CopiedComponent> components_;
};

}  // namespace

std::unique_ptr<Node> cloneTree(const Node& original, SceneRuntime& runtime, const ComponentRegistry& registry) {
  return Cloner(runtime, registry).copyTree(original);
}

}  // namespace airtime
