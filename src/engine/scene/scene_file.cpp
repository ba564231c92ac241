#include "engine/scene/scene_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/scene/asset_store.h"
#include "platform/component_registry.h"
#include "engine/scene/field_json.h"
#include "engine/scene/json_read.h"
#include "engine/scene/node_cloner.h"
#include "engine/scene/scene_runtime.h"

namespace airtime {
namespace {

using nlohmann::json;

constexpr std::string_view kNodeKeys[] = {"id",       "name",  "tag",        "layer",   "active",
                                          "position", "rotation", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"instance", "id",       "name",     "tag",  "layer",
                                              "active",   "position", "rotation", "scale"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled"};

Vector3 vectorAt(const json& value, const std::string& path) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number())
    throw JsonFieldError(path, "expected [x, y, z], got " + describeJson(value));
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Builds one document's nodes; fields are set once every node exists, so references may point forward.
class Builder {
 public:
  Builder(SceneRuntime& runtime, const ComponentRegistry& registry, AssetStore& assets)
      : runtime_(runtime), registry_(registry), assets_(assets) {}

  std::unique_ptr<Node> buildTop(const json& j, const std::string& path) {
    std::unique_ptr<Node> node = member(j, "instance") ? instanceOf(j, path) : plainNode(j, path);
    fill(*node, j, path);
    return node;
  }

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
  struct Pending {
    Component* component;
    const json* fields;
    std::string path;
  };

  std::unique_ptr<Node> plainNode(const json& j, const std::string& path) {
    checkKeys(j, path, kNodeKeys, "a node");
    const json* name = member(j, "name");
    return runtime_.makeDetachedNode(name ? textAt(*name, path + "/name") : "Node");
  }

  std::unique_ptr<Node> instanceOf(const json& j, const std::string& path) {
    checkKeys(j, path, kInstanceKeys, "a template instance");
    std::string templatePath = textAt(j["instance"], path + "/instance");
    try {
      return cloneTree(assets_.templateAt(templatePath), runtime_, registry_);
    } catch (const SceneFileError& e) {
      throw JsonFieldError(path + "/instance", e.what());
    }
  }

  void fill(Node& node, const json& j, const std::string& path) {
    if (const json* v = member(j, "id")) {
      std::string id = textAt(*v, path + "/id");
      if (!ids_.emplace(id, &node).second) throw JsonFieldError(path + "/id", "id \"" + id + "\" is used twice");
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
    if (const json* v = member(j, "scale")) node.setLocalScale(vectorAt(*v, path + "/scale"));
    if (const json* v = member(j, "components")) addComponents(node, *v, path + "/components");
    if (const json* v = member(j, "children")) {
      if (!v->is_array()) throw JsonFieldError(path + "/children", "expected a list of nodes, got " + describeJson(*v));
      for (std::size_t i = 0; i < v->size(); ++i) {
        const json& c = (*v)[i];
        std::string childPath = path + "/children/" + std::to_string(i);
        if (c.is_object() && member(c, "instance")) {
          std::unique_ptr<Node> instance = instanceOf(c, childPath);
          Node& ref = *instance;
          runtime_.addDetachedChild(node, std::move(instance));
          fill(ref, c, childPath);
        } else {
          checkKeys(c, childPath, kNodeKeys, "a node");
          const json* name = member(c, "name");
          Node& child = node.addChild(name ? textAt(*name, childPath + "/name") : "Node");
          fill(child, c, childPath);
        }
      }
    }
  }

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
      if (!component) throw JsonFieldError(componentPath + "/type", "unknown component type \"" + typeName + "\"");
      if (const json* enabled = member(c, "enabled")) {
        if (!enabled->is_boolean())
          throw JsonFieldError(componentPath + "/enabled", "expected true or false, got " + describeJson(*enabled));
        component->setEnabled(enabled->get<bool>());
      }
      pending_.push_back({component.get(), &c, componentPath});
      node.attach(std::move(component));
    }
  }

  Object* resolve(const json& value, ReferenceField& field, const std::string& path) {
    if (!value.is_string())
      throw JsonFieldError(path, "expected a node id, \"@asset path\" or null, got " + describeJson(value));
    std::string text = value.get<std::string>();
    std::string wanted = typeName(field.targetType());
    if (text.starts_with('@')) {
      std::string assetPath = text.substr(1);
      try {
        if (assets_.loadsType(field.targetType())) return &assets_.assetAt(assetPath, field.targetType());
        Object* target = field.resolveOn(const_cast<Node&>(assets_.templateAt(assetPath)));
        if (!target) throw JsonFieldError(path, "template \"" + assetPath + "\" has no " + wanted + " on its top node");
        return target;
      } catch (const SceneFileError& e) {
        throw JsonFieldError(path, e.what());
      }
    }
    auto it = ids_.find(text);
    if (it == ids_.end()) throw JsonFieldError(path, "no node with id \"" + text + "\" in this file");
    Object* target = field.resolveOn(*it->second);
    if (!target) throw JsonFieldError(path, "node \"" + text + "\" has no " + wanted);
    return target;
  }

  SceneRuntime& runtime_;
  const ComponentRegistry& registry_;
  AssetStore& assets_;
  std::unordered_map<std::string, Node*> ids_;
  std::vector<Pending> pending_;
};

SceneFileError errorIn(const std::string& label, const JsonFieldError& e) {
  return SceneFileError(label + ": " + (e.path().empty() ? std::string("/") : e.path()) + ": " + e.what());
}

}  // namespace

json readJsonFile(const std::filesystem::path& path, const std::string& label) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneFileError(label + ": cannot read: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
    std::string message = e.what();
    std::size_t at = message.find("] ");
    throw SceneFileError(label + ": " + (at == std::string::npos ? message : message.substr(at + 2)));
  }
}

SceneFileReader::SceneFileReader(SceneRuntime& runtime, const ComponentRegistry& registry, AssetStore& assets)
    : runtime_(runtime), registry_(registry), assets_(assets) {}

SceneFileReader::SceneContents SceneFileReader::readScene(const json& document, const std::string& label) {
  try {
    constexpr std::string_view kSceneKeys[] = {"scene", "nodes"};
    checkKeys(document, "", kSceneKeys, "a scene file");
    SceneContents contents;
    if (const json* name = member(document, "scene")) contents.name = textAt(*name, "/scene");
    const json* nodes = member(document, "nodes");
    if (!nodes || !nodes->is_array()) throw JsonFieldError("/nodes", "a scene file needs a list of \"nodes\"");
    Builder builder(runtime_, registry_, assets_);
    for (std::size_t i = 0; i < nodes->size(); ++i)
      contents.roots.push_back(builder.buildTop((*nodes)[i], "/nodes/" + std::to_string(i)));
    builder.setFields();
    return contents;
  } catch (const JsonFieldError& e) {
    throw errorIn(label, e);
  }
}

std::unique_ptr<Node> SceneFileReader::readTemplate(const json& document, const std::string& label) {
  try {
    constexpr std::string_view kTemplateKeys[] = {"template", "root"};
    checkKeys(document, "", kTemplateKeys, "a template file");
    if (const json* name = member(document, "template")) textAt(*name, "/template");
    const json* root = member(document, "root");
    if (!root) throw JsonFieldError("/root", "a template file needs a \"root\" node");
    Builder builder(runtime_, registry_, assets_);
    std::unique_ptr<Node> node = builder.buildTop(*root, "/root");
    builder.setFields();
    return node;
  } catch (const JsonFieldError& e) {
    throw errorIn(label, e);
  }
}

}  // namespace airtime
