/*
 * Turns parsed scene and template documents into node trees that stay outside the running scene. A
 * Builder works in two passes over one document: buildTop() makes nodes, components and template
 * copies, then setFields() fills in the component fields, whose references may name any node with
 * an id in that document. Faults in the document travel as JsonFieldError with a JSON path, and
 * readScene() and readTemplate() turn them into a SceneFileError that names the file.
 */
#include "engine/scene/scene_file.h"

#include <algorithm>
#include <unordered_map>

#include "engine/log/printable.h"
#include "engine/scene/asset_store.h"
#include "platform/component_registry.h"
#include "engine/scene/field_json.h"
#include "engine/scene/json_read.h"
#include "engine/scene/node_cloner.h"
#include "engine/scene/scene_runtime.h"
#include "engine/storage/file_read.h"
#include "engine/storage/json_text.h"

namespace airtime {
namespace {

using nlohmann::json;

constexpr std::string_view kNodeKeys[] = {"id",       "name",  "tag",        "layer",   "active",
                                          "position", "rotation", "scale", "components", "children"};
// An instance has no "components" or "children" of its own: those come from the template, and the
// instance sets just the properties of the top node.
constexpr std::string_view kInstanceKeys[] = {"instance", "id",       "name",     "tag",  "layer",
                                              "active",   "position", "rotation", "scale"};
// The keys of a component that are not fields. setFields() hands them to readFields(), as a
// component object mixes them with its field names.
constexpr std::string_view kComponentKeys[] = {"type", "enabled"};

// A value of the wrong shape is reported at the path of the whole list, a single number at its own
// element, such as "/nodes/0/scale/1" for the y scale. The default range sets no special limit;
// fill() passes kAboveZero for scales.
Vector3 vectorAt(const json& value, const std::string& path, NumberRange range = {}) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number())
    throw JsonFieldError(path, "expected [x, y, z], got " + describeJson(value));
  return {numberAt(value[0], path + "/0", range), numberAt(value[1], path + "/1", range),
          numberAt(value[2], path + "/2", range)};
}

// Builds one document's nodes; fields are set once every node exists, so references may point forward.
class Builder {
 public:
  // A template counts as one level of the instances nested in it; a scene does not.
  enum class Document { Scene, Template };

  // The level is added to the depth of each instanced template. A template of depth 1 placed in a
  // scene gives 1 + 0 = 1; placed in another template it gives 1 + 1 = 2.
  Builder(SceneRuntime& runtime, const ComponentRegistry& registry, AssetStore& assets, Document document)
      : runtime_(runtime), registry_(registry), assets_(assets), ownLevel_(document == Document::Template ? 1 : 0) {}

  // The top node may itself be a template instance. Either way fill() runs afterwards and applies
  // the properties given in this document.
  std::unique_ptr<Node> buildTop(const json& j, const std::string& path) {
    std::unique_ptr<Node> node = member(j, "instance") ? instanceOf(j, path) : plainNode(j, path);
    fill(*node, j, path);
    return node;
  }

  std::size_t nodes() const { return nodes_; }
  int depth() const { return depth_; }

  // Call this once, after the last buildTop(), when ids_ is complete. The checks run in a second
  // loop, so that checkFields() sees components whose own fields and those of the others have
  // already been read.
  void setFields() {
    ReferenceReader references = [this](const json& value, ReferenceField& field, const std::string& path) {
      return resolve(value, field, path);
    };
    for (const Pending& p : pending_) readFields(*p.component, *p.fields, p.path, references, kComponentKeys);
    for (const Pending& p : pending_)
      if (std::optional<FieldFault> fault = p.component->checkFields())
        throw JsonFieldError(p.path + fault->path, fault->message);
  }

 private:
  // Neither pointer owns anything. The component belongs to its node, and the fields point into
  // the caller's JSON document, which must stay alive and unchanged until setFields() is done. The
  // path is kept for error messages.
  struct Pending {
    Component* component;
    const json* fields;
    std::string path;
  };

  // Counted before they are made, so a file cannot ask for more than the limit.
  void addNodes(std::size_t count, const std::string& path) {
    // nodes_ never exceeds the limit, so the subtraction cannot wrap, whereas adding a large count
    // first could. With 19990 nodes made, 10 more pass (10 > 10 is false) and 11 fail.
    if (count > kMaxSceneNodes - nodes_)
      throw JsonFieldError(path, "more than " + std::to_string(kMaxSceneNodes) +
                                     " nodes in one file (those of its instances included)");
    nodes_ += count;
  }

  std::string nameOf(const json& j, const std::string& path) {
    const json* name = member(j, "name");
    return name ? textAt(*name, path + "/name") : "Node";
  }

  std::unique_ptr<Node> plainNode(const json& j, const std::string& path) {
    checkKeys(j, path, kNodeKeys, "a node");
    addNodes(1, path);
    return runtime_.makeDetachedNode(nameOf(j, path));
  }

  // Copies the template's tree, so that changes made by fill() stay out of the shared original.
  // The depth and node limits are checked before the copy is made. A SceneFileError from the
  // template is reported again at this document's "instance" path, which shows where the faulty
  // template was used.
  std::unique_ptr<Node> instanceOf(const json& j, const std::string& path) {
    checkKeys(j, path, kInstanceKeys, "a template instance");
    std::string templatePath = textAt(j["instance"], path + "/instance");
    try {
      const TemplateContents& source = assets_.templateContentsAt(templatePath);
      if (source.depth + ownLevel_ > kMaxInstanceDepth)
        throw JsonFieldError(path + "/instance", "instances nested more than " + std::to_string(kMaxInstanceDepth) +
                                                     " templates deep");
      addNodes(source.nodes, path + "/instance");
      // Keeps the deepest chain seen. A template holding instances of depth 1 and 3 ends with
      // max(1, 2, 4) = 4.
      depth_ = std::max(depth_, source.depth + ownLevel_);
      return cloneTree(*source.root, runtime_, registry_);
    } catch (const SceneFileError& e) {
      throw JsonFieldError(path + "/instance", e.what());
    }
  }

  // Applies the keys that are present and leaves the rest alone, so an instance keeps its
  // template's name, tag, pose and so on unless it overrides them. Children are filled by
  // recursion, depth first in file order.
  void fill(Node& node, const json& j, const std::string& path) {
    if (const json* v = member(j, "id")) {
      std::string id = textAt(*v, path + "/id");
      // Ids are unique across all top nodes of the document, since they share one Builder. Ids
      // written inside an instanced template are not entered here, so a reference by id reaches an
      // instance through its top node's id in this document.
      if (!ids_.emplace(id, &node).second) throw JsonFieldError(path + "/id", "id " + inQuotes(id) + " is used twice");
    }
    if (const json* v = member(j, "name")) node.setName(textAt(*v, path + "/name"));
    if (const json* v = member(j, "tag")) node.setTag(textAt(*v, path + "/tag"));
    if (const json* v = member(j, "layer")) {
      if (!v->is_number_integer() || v->get<int>() < 0 || v->get<int>() > 31)
        throw JsonFieldError(path + "/layer", "expected a layer 0..31, got " + describeJson(*v));
      node.setLayer(v->get<int>());
    }
    if (const json* v = member(j, "active")) {
      if (!v->is_boolean()) throw JsonFieldError(path + "/active", "expected true or false, got " + describeJson(*v));
      node.setActive(v->get<bool>());
    }
    if (const json* v = member(j, "position")) node.setLocalPosition(vectorAt(*v, path + "/position"));
    if (const json* v = member(j, "rotation")) node.setLocalEulerAngles(vectorAt(*v, path + "/rotation"));
    if (const json* v = member(j, "scale")) node.setLocalScale(vectorAt(*v, path + "/scale", kAboveZero));
    if (const json* v = member(j, "components")) addComponents(node, *v, path + "/components");
    if (const json* v = member(j, "children")) {
      if (!v->is_array()) throw JsonFieldError(path + "/children", "expected a list of nodes, got " + describeJson(*v));
      for (std::size_t i = 0; i < v->size(); ++i) {
        const json& c = (*v)[i];
        std::string childPath = path + "/children/" + std::to_string(i);
        if (c.is_object() && member(c, "instance")) {
          std::unique_ptr<Node> instance = instanceOf(c, childPath);
          // Taken before the move: ownership passes to the parent, but the node itself stays at
          // the same address.
          Node& ref = *instance;
          runtime_.addDetachedChild(node, std::move(instance));
          fill(ref, c, childPath);
        } else {
          checkKeys(c, childPath, kNodeKeys, "a node");
          // Counted before addChild() makes the node, as in plainNode().
          addNodes(1, childPath);
          Node& child = node.addChild(nameOf(c, childPath));
          fill(child, c, childPath);
        }
      }
    }
  }

  // Creates and attaches the components in list order, and sets "enabled" at once. Their fields
  // are only noted in pending_, because a reference may name a node that has not been built yet.
  void addComponents(Node& node, const json& list, const std::string& path) {
    if (!list.is_array()) throw JsonFieldError(path, "expected a list of components, got " + describeJson(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      std::string componentPath = path + "/" + std::to_string(i);
      if (!c.is_object()) throw JsonFieldError(componentPath, "expected a component, got " + describeJson(c));
      const json* type = member(c, "type");
      if (!type) throw JsonFieldError(componentPath, "a component needs a \"type\"");
      std::string typeName = textAt(*type, componentPath + "/type");
      std::unique_ptr<Component> component = registry_.create(typeName);
      if (!component) throw JsonFieldError(componentPath + "/type", "unknown component type " + inQuotes(typeName));
      if (const json* enabled = member(c, "enabled")) {
        if (!enabled->is_boolean())
          throw JsonFieldError(componentPath + "/enabled", "expected true or false, got " + describeJson(*enabled));
        component->setEnabled(enabled->get<bool>());
      }
      // Must come before attach(), which takes the component and leaves the local pointer empty.
      pending_.push_back({component.get(), &c, componentPath});
      node.attach(std::move(component));
    }
  }

  // Text that starts with '@' is an asset path: "@templates/rwd_car.json" looks up
  // "templates/rwd_car.json". Other text is a node id of this document. The field itself picks its
  // target on the node found, and a node without a fitting target is an error rather than a null
  // reference.
  Object* resolve(const json& value, ReferenceField& field, const std::string& path) {
    if (!value.is_string())
      throw JsonFieldError(path, "expected a node id, \"@asset path\" or null, got " + describeJson(value));
    std::string text = value.get<std::string>();
    std::string wanted = typeName(field.targetType());
    if (text.starts_with('@')) {
      std::string assetPath = text.substr(1);
      try {
        // Types that the store loads come straight from it. For other types the path names a
        // template, and the field is resolved on that template's top node.
        if (assets_.loadsType(field.targetType())) return &assets_.assetAt(assetPath, field.targetType());
        Object* target = field.resolveOn(const_cast<Node&>(assets_.templateAt(assetPath)));
        if (!target) throw JsonFieldError(path, "template " + inQuotes(assetPath) + " has no " + wanted + " on its top node");
        return target;
      } catch (const SceneFileError& e) {
        throw JsonFieldError(path, e.what());
      }
    }
    auto it = ids_.find(text);
    if (it == ids_.end()) throw JsonFieldError(path, "no node with id " + inQuotes(text) + " in this file");
    Object* target = field.resolveOn(*it->second);
    if (!target) throw JsonFieldError(path, "node " + inQuotes(text) + " has no " + wanted);
    return target;
  }

  SceneRuntime& runtime_;
  const ComponentRegistry& registry_;
  AssetStore& assets_;
  std::unordered_map<std::string, Node*> ids_;
  std::vector<Pending> pending_;
  int ownLevel_;
  std::size_t nodes_ = 0;
  // Starts at 1, the depth of a template without instances.
  int depth_ = 1;
};

// Gives one line such as "arena.json: /nodes/2/layer: expected a layer 0..31, got ...". An empty
// path stands for the document itself and is shown as "/".
SceneFileError errorIn(const std::string& label, const JsonFieldError& e) {
  // The path holds the file's keys and what() quotes its texts: both are made printable where they are put in.
  return SceneFileError(printable(label) + ": " + (e.path().empty() ? std::string("/") : printable(e.path(), 200)) +
                        ": " + printable(e.what()));
}

}  // namespace

std::string readJsonFileText(const std::filesystem::path& path, const std::string& label) {
  std::string problem;
  std::optional<std::string> text = readRegularFile(path, kMaxJsonFileBytes, problem);
  if (!text) throw SceneFileError(printable(label) + ": cannot read: " + problem);
  return std::move(*text);
}

// A syntax error becomes a SceneFileError too, so callers handle unreadable and malformed files in
// the same way.
json parseJsonFileText(std::string_view text, const std::string& label) {
  try {
    return parseJsonText(text, JsonComments::Allowed);
  } catch (const JsonTextError& e) {
    throw SceneFileError(printable(label) + ": " + e.what());
  }
}

json readJsonFile(const std::filesystem::path& path, const std::string& label) {
  return parseJsonFileText(readJsonFileText(path, label), label);
}

SceneFileReader::SceneFileReader(SceneRuntime& runtime, const ComponentRegistry& registry, AssetStore& assets)
    : runtime_(runtime), registry_(registry), assets_(assets) {}

// One Builder serves all top nodes, which lets them refer to each other and share the node limit.
// If a later node or field is bad, the roots built so far are freed with contents as the exception
// leaves.
SceneFileReader::SceneContents SceneFileReader::readScene(const json& document, const std::string& label) {
  try {
    constexpr std::string_view kSceneKeys[] = {"scene", "nodes"};
    checkKeys(document, "", kSceneKeys, "a scene file");
    SceneContents contents;
    if (const json* name = member(document, "scene")) contents.name = textAt(*name, "/scene");
    const json* nodes = member(document, "nodes");
    if (!nodes || !nodes->is_array()) throw JsonFieldError("/nodes", "a scene file needs a list of \"nodes\"");
    Builder builder(runtime_, registry_, assets_, Builder::Document::Scene);
    for (std::size_t i = 0; i < nodes->size(); ++i)
      contents.roots.push_back(builder.buildTop((*nodes)[i], "/nodes/" + std::to_string(i)));
    builder.setFields();
    return contents;
  } catch (const JsonFieldError& e) {
    throw errorIn(label, e);
  }
}

TemplateContents SceneFileReader::readTemplate(const json& document, const std::string& label) {
  try {
    constexpr std::string_view kTemplateKeys[] = {"template", "root"};
    checkKeys(document, "", kTemplateKeys, "a template file");
    // The name is checked to be text and then dropped; TemplateContents has no place for it.
    if (const json* name = member(document, "template")) textAt(*name, "/template");
    const json* root = member(document, "root");
    if (!root) throw JsonFieldError("/root", "a template file needs a \"root\" node");
    Builder builder(runtime_, registry_, assets_, Builder::Document::Template);
    TemplateContents contents;
    contents.root = builder.buildTop(*root, "/root");
    builder.setFields();
    // The totals are complete only after buildTop(). Documents that instance this template add
    // them to their own count and depth.
    contents.nodes = builder.nodes();
    contents.depth = builder.depth();
    return contents;
  } catch (const JsonFieldError& e) {
    throw errorIn(label, e);
  }
}

}  // namespace airtime
