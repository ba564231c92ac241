// What `airtime run` and `airtime shot` do to the scene they play: the control hub's first vehicle and spawn
// point from --vehicle and --spawn, the vehicle fields of --set, and the input file's keys as the run's clock
// reaches them, with the touch buttons they tap, the UI buttons they click and the GUI buttons they click by label.
#pragma once

#include <optional>
#include <string>

#include "command_line.h"
#include "gui_clicks.h"
#include "input_script.h"

namespace airtime {

class Engine;
class Node;

class SceneSetup {
 public:
  SceneSetup(Engine& engine, const CommandLine& cl) : engine_(engine), cl_(cl) {}
  ~SceneSetup();
  SceneSetup(const SceneSetup&) = delete;
  SceneSetup& operator=(const SceneSetup&) = delete;

  // Reads the input file and finds the vehicle template, before the scene loads. Returns what is wrong in
  // one line, or an empty text.
  std::string prepare();
  // Once the scene's objects exist, before their first frame. Returns what is wrong, or an empty text.
  std::string afterLoad();
  // Before every frame: the keys whose time has come, and the buttons they tap and click. Returns what is
  // wrong (a click on a button the scene lacks), or an empty text.
  std::string beforeFrame();
  // After every frame: a GUI click whose label that frame's GUI pass did not show. Returns what is wrong, or an
  // empty text.
  std::string afterFrame();

 private:
  Engine& engine_;
  const CommandLine& cl_;
  std::optional<InputScript> inputs_;
  const Node* vehicleTemplate_ = nullptr;
  // Stands in for the GUI's drawing while the input file clicks GUI buttons.
  GuiClicks guiClicks_;
};

}  // namespace airtime
