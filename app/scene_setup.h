// What `airtime run` and `airtime shot` do to the scene they play: the control hub's first vehicle and spawn
// point from --vehicle and --spawn, the vehicle fields of --set, and the input file's keys as the run's clock
// reaches them, with the touch buttons they tap and the UI buttons they click.
#pragma once

#include <optional>
#include <string>

#include "command_line.h"
#include "input_script.h"

namespace airtime {

class Engine;
class Node;

class SceneSetup {
 public:
  SceneSetup(Engine& engine, const CommandLine& cl) : engine_(engine), cl_(cl) {}

  // Reads the input file and finds the vehicle template, before the scene loads. Returns what is wrong in
  // one line, or an empty text.
  std::string prepare();
  // Once the scene's objects exist, before their first frame. Returns what is wrong, or an empty text.
  std::string afterLoad();
  // Before every frame: the keys whose time has come, and the buttons they tap and click. Returns what is
  // wrong (a click on a button the scene lacks), or an empty text.
  std::string beforeFrame();

 private:
  Engine& engine_;
  const CommandLine& cl_;
  std::optional<InputScript> inputs_;
  const Node* vehicleTemplate_ = nullptr;
};

}  // namespace airtime
