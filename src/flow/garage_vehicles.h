// The garage's vehicles: the names the garage shows and the "garage.vehicle" setting stores, each with its
// vehicle template. The list is a template of its own (templates/garage_vehicles.json), so that the menu's
// garage and every level read the same names, and a stored name is only ever looked up in it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace airtime {

// The setting that names the vehicle the player picked: text, one of GarageVehicles::names.
inline constexpr std::string_view kGarageVehicleSetting = "garage.vehicle";
// The list's resource path, for World::loadResource.
inline constexpr std::string_view kGarageVehiclesResource = "garage_vehicles";

class GarageVehicles final : public Component {
 public:
  std::vector<std::string> names;
  // Each name's template as a resource path ("monster_truck" for templates/monster_truck.json).
  std::vector<std::string> templates;

  void visitFields(FieldVisitor& f) override;
  // As many templates as names, no name empty or repeated.
  std::optional<FieldFault> checkFields() const override;
  // Exactly as stored: names are compared byte for byte.
  std::optional<std::size_t> indexOf(std::string_view name) const;
};

}  // namespace airtime
