// Scene and template files: JSON documents of nodes and their components.
//
//   scene file:     {"scene": "Proving Ground", "nodes": [NODE, ...]}
//   template file:  {"template": "RWD Car", "root": NODE}
//   NODE:           {"id": "hub", "name": "Control Hub", "tag": "Untagged", "layer": 0, "active": true,
//                    "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//                    "components": [{"type": "ControlScript", "enabled": true, "fallLimit": -300, ...}],
//                    "children": [NODE, ...]}
//   or an instance: {"instance": "templates/rwd_car.json", "id": ..., "name": ..., "position": ..., ...}
//
// Component fields are set by their names. A reference field holds the "id" of a node in the same file (for
// a component reference: that node's component of the field's type), "@path" for a template or asset under
// the asset folder, or null.
//
// Limits no real file meets, so that a hostile one fails with a message instead of exhausting the machine: a
// file holds at most kMaxJsonFileBytes and nests at most kMaxJsonDepth arrays and objects; a scene or template
// makes at most kMaxSceneNodes nodes, those of its instances included; instances nest at most
// kMaxInstanceDepth templates deep.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/node.h"

namespace airtime {

class AssetStore;
class ComponentRegistry;
class SceneRuntime;

inline constexpr std::size_t kMaxSceneNodes = 20000;
inline constexpr int kMaxInstanceDepth = 16;

// A scene, template or build-list file that cannot be used. what() is one line: file, JSON path, fault.
class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and parses a JSON file (comments allowed), a regular file of at most kMaxJsonFileBytes. `label`
// names it in errors.
nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& label);
// Its two halves: the file's text, and the text parsed.
std::string readJsonFileText(const std::filesystem::path& path, const std::string& label);
nlohmann::json parseJsonFileText(std::string_view text, const std::string& label);

// A template as read: its top node, how many nodes it makes (those of its instances included) and how many
// templates deep its instances go (1 for a template without instances).
struct TemplateContents {
  std::unique_ptr<Node> root;
  std::size_t nodes = 0;
  int depth = 1;
};

class SceneFileReader {
 public:
  SceneFileReader(SceneRuntime& runtime, const ComponentRegistry& registry, AssetStore& assets);

  struct SceneContents {
    std::string name;  // the document's "scene", empty when it has none
    std::vector<std::unique_ptr<Node>> roots;
  };

  // The top nodes of a scene document, built outside the scene.
  SceneContents readScene(const nlohmann::json& document, const std::string& label);
  // The top node of a template document, built outside the scene.
  TemplateContents readTemplate(const nlohmann::json& document, const std::string& label);

 private:
  SceneRuntime& runtime_;
  const ComponentRegistry& registry_;
  AssetStore& assets_;
};

}  // namespace airtime
