// Player input as game code sees it: named axes and buttons (from the input map), and the named axes of the
// on-screen touch controls. The window fills these from keys, pads and touches; headless runs from a file.
#pragma once

#include <string_view>

namespace airtime {

class Input {
 public:
  virtual ~Input() = default;
  // -1..1; 0 for a name the input map does not know.
  virtual float axis(std::string_view name) const = 0;
  // Down now.
  virtual bool held(std::string_view name) const = 0;
  // Went down since the previous frame.
  virtual bool pressed(std::string_view name) const = 0;
  // Went up since the previous frame.
  virtual bool released(std::string_view name) const = 0;
  // An axis of the on-screen touch controls ("Lean", "Vertical"); 0 for an unknown name.
  virtual float touchAxis(std::string_view name) const = 0;
};

}  // namespace airtime
