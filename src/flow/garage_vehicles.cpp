/*
 * Keeps two parallel lists in which the same index belongs together. checkFields establishes what
 * a lookup by name relies on: indexOf can find a name at one index at most, and that index is
 * valid in templates too.
 */
#include "flow/garage_vehicles.h"

#include <algorithm>

namespace airtime {

void GarageVehicles::visitFields(FieldVisitor& f) {
  field(f, "names", names);
  field(f, "templates", templates);
}

std::optional<FieldFault> GarageVehicles::checkFields() const {
  if (templates.size() != names.size())
    return FieldFault{"/templates", std::to_string(names.size()) + " names but " + std::to_string(templates.size()) +
                                        " templates"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string at = "/names/" + std::to_string(i);
    if (names[i].empty()) return FieldFault{at, "an empty name"};
    // Only the names before i are searched, so the later twin is reported: "a", "b", "a" gives the
    // fault at /names/2.
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
        names.begin() + static_cast<std::ptrdiff_t>(i))
      return FieldFault{at, "\"" + names[i] + "\" is listed twice"};
  }
  return std::nullopt;
}

std::optional<std::size_t> GarageVehicles::indexOf(std::string_view name) const {
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  return static_cast<std::size_t>(found - names.begin());
}

}  // namespace airtime
