/*
 * Joins a row of clickable pictures to one stored setting. A click writes the vehicle's name to
 * the settings, and the display is then redrawn from the settings, not from the click, so start
 * and click share one path through showChoice. Pictures and names are matched by index alone,
 * which is why checkFields insists on equal counts.
 */
#include "flow/garage_picker.h"

#include "flow/garage_vehicles.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace airtime {

void GaragePicker::visitFields(FieldVisitor& f) {
  field(f, "vehicles", vehicles);
  field(f, "pictures", pictures);
  field(f, "label", label);
  field(f, "labelPrefix", labelPrefix);
  field(f, "noChoiceText", noChoiceText);
  field(f, "translucent", translucent);
}

std::optional<FieldFault> GaragePicker::checkFields() const {
  if (!vehicles || !vehicles->getComponent<GarageVehicles>())
    return FieldFault{"/vehicles", "expected the garage's list of vehicles (a template with GarageVehicles)"};
  // list() dereferences the component untested, so this has to stay below the check of vehicles.
  std::size_t count = list().names.size();
  if (pictures.size() != count)
    return FieldFault{"/pictures", std::to_string(pictures.size()) + " pictures for " + std::to_string(count) +
                                       " vehicles"};
  for (std::size_t i = 0; i < count; ++i)
    if (!pictures[i] || !pictures[i]->node().getComponent<Button>())
      return FieldFault{"/pictures/" + std::to_string(i), "expected a picture with a Button on its node"};
  return std::nullopt;
}

const GarageVehicles& GaragePicker::list() const { return *vehicles->getComponent<GarageVehicles>(); }

void GaragePicker::onStart() {
  Ref<GaragePicker> self(this);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    pictures[i]->node().getComponent<Button>()->onClick.add([self, i] {
      if (self) self->choose(i);
    });
  showChoice();
}

void GaragePicker::choose(std::size_t index) {
  Settings& settings = world().settings();
  // at() throws for an index past the list, before anything is stored.
  settings.setString(kGarageVehicleSetting, list().names.at(index));
  settings.save();  // a failure is logged; the choice still holds for this game
  showChoice();
}

void GaragePicker::showChoice() {
  std::optional<std::size_t> chosen = list().indexOf(world().settings().getString(kGarageVehicleSetting));
  // An empty optional equals no index, so while nothing valid is stored all the pictures are
  // translucent.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i]) pictures[i]->color.a = chosen == i ? 1.0f : translucent;
  if (label) label->text = chosen ? labelPrefix + list().names[*chosen] : noChoiceText;
}

}  // namespace airtime
