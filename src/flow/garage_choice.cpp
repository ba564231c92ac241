/*
 * Swaps the hub's first vehicle template for the one named in the settings. The stored name is
 * looked up in the garage list, and its index picks the template to load; each step that fails
 * returns before the hub is touched, so the level's own vehicle stays.
 */
#include "flow/garage_choice.h"

#include <string>

#include "flow/garage_vehicles.h"
#include "input/control_script.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace airtime {

std::optional<FieldFault> GarageChoice::checkFields() const {
  // onCreate dereferences this ControlScript without a test, so it relies on this rule.
  if (!node().getComponent<ControlScript>()) return FieldFault{"", "GarageChoice needs a ControlScript on its node"};
  return std::nullopt;
}

void GarageChoice::onCreate() {
  Settings& settings = world().settings();
  if (!settings.has(kGarageVehicleSetting)) return;
  ControlScript& hub = *node().getComponent<ControlScript>();
  const Node* list = world().loadResource(kGarageVehiclesResource);
  const GarageVehicles* garage = list ? list->getComponent<GarageVehicles>() : nullptr;
  if (!garage) {
    if (list) log::error("templates/garage_vehicles.json has no GarageVehicles");
    return;
  }
  std::string name = settings.getString(kGarageVehicleSetting);
  std::optional<std::size_t> index = garage->indexOf(name);
  if (!index) {
    std::string own = !hub.vehicles.empty() && hub.vehicles.front() ? hub.vehicles.front()->name() : "none";
    log::warning("garage: the stored vehicle \"" + log::printable(name) + "\" is none of the garage's; " +
                 world().scenes().activeName() + " drives its own (" + own + ")");
    return;
  }
  // names and templates go by the same index, so the two must stay in step.
  const Node* vehicle = world().loadResource(garage->templates[*index]);
  if (!vehicle) return;  // logged by the resource load
  // A hub with no vehicles gets one slot, since front() needs an element.
  if (hub.vehicles.empty()) hub.vehicles.resize(1);
  // Templates are only ever copied; the hub's list holds them as plain references.
  hub.vehicles.front() = const_cast<Node*>(vehicle);
}

}  // namespace airtime
