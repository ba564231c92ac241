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
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/node.h"

namespace airtime {

class AssetStore;
class ComponentRegistry;
class SceneRuntime;

// A scene, template or build-list file that cannot be used. what() is one line: file, JSON path, fault.
class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and parses a JSON file. `label` names it in errors.
nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& label);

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
  std::unique_ptr<Node> readTemplate(const nlohmann::json& document, const std::string& label);

 private:
  SceneRuntime& runtime_;
  const ComponentRegistry& registry_;
  AssetStore& assets_;
};

}  // namespace airtime
