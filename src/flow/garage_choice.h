// A level's link to the garage: placed beside the level's ControlScript, it makes the vehicle the player
// picked in the menu's garage (the "garage.vehicle" setting) the hub's first template, the one the hub
// creates on the first frame. With nothing stored the level drives its own vehicle; a stored name that is
// none of the garage's (an older game's, an edited file) costs one log line and changes nothing.
//
// It acts as the scene's objects come into being, before anything starts, so a run's --vehicle, applied once
// the scene has loaded, still has the last word.
#pragma once

#include <optional>

#include "platform/component.h"

namespace airtime {

class GarageChoice final : public Component {
 public:
  // A ControlScript on the same node.
  std::optional<FieldFault> checkFields() const override;
  void onCreate() override;
};

}  // namespace airtime
