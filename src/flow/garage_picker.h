// The menu's garage: a picture of each of the garage's vehicles; a click on one makes it the vehicle the
// levels spawn, stored at once under "garage.vehicle". The vehicle stored shows fully opaque, the others
// translucent, and the label (on the button that opens the garage) names it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/node.h"
#include "platform/ui.h"

namespace airtime {

class GarageVehicles;

class GaragePicker final : public Component {
 public:
  Ref<Node> vehicles;                // the list of the garage's vehicles, "@templates/garage_vehicles.json"
  std::vector<Ref<Image>> pictures;  // one per vehicle, in the list's order, each with a Button on its node
  Ref<Text> label;                   // optional
  std::string labelPrefix = "Garage: ";
  std::string noChoiceText = "Garage";  // the label while no vehicle of the garage is stored
  float translucent = 0.5f;

  void visitFields(FieldVisitor& f) override;
  // The list is set and has a picture for each vehicle.
  std::optional<FieldFault> checkFields() const override;
  void onStart() override;
  void choose(std::size_t index);

 private:
  const GarageVehicles& list() const;
  void showChoice();
};

}  // namespace airtime
