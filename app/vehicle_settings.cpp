/*
 * Applies the settings to the vehicle's controller in the order given and stops at the first bad
 * one, leaving the earlier ones applied.
 */
#include "vehicle_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log/printable.h"
#include "engine/scene/field_json.h"
#include "engine/storage/json_text.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

std::string applyVehicleSettings(Node& vehicle, const std::vector<FieldSetting>& settings) {
  auto* controller = vehicle.getComponent<VehicleParent>();
  // No settings means no error even without a controller, because the loop that dereferences it
  // then never runs.
  if (!controller && !settings.empty()) return "--set: " + inQuotes(vehicle.name()) + " has no vehicle controller";
  for (const FieldSetting& s : settings) {
    std::string where = "--set " + printable(s.field + "=" + s.value, 120);
    nlohmann::json value;
    try {
      value = parseJsonText(s.value, JsonComments::Refused);
    } catch (const JsonTextError&) {
    }
    // Text that fails to parse leaves value null and so gets this message too: abc and [1] stop
    // here, 0.5 and true go on.
    if (!value.is_number() && !value.is_boolean()) return where + ": expected a number, true or false";
    ReferenceReader noReferences = [](const nlohmann::json&, ReferenceField&, const std::string& path) -> Object* {
      throw JsonFieldError(path, "references cannot be set from the command line");
    };
    try {
      // Each setting is read as an object with one member, so x=5 becomes {"x": 5}.
      readFields(*controller, nlohmann::json{{s.field, value}}, "", noReferences, {});
    } catch (const JsonFieldError& e) {
      return where + ": " + e.what();
    }
  }
  return {};
}

}  // namespace airtime
