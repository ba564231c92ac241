/*
 * Both components read the stored number with a default of 0, so what a toggle writes reaches a
 * switch with an equal key on that switch's next frame, without either knowing the other.
 */
#include "flow/setting_switch.h"

#include "platform/storage.h"
#include "platform/world.h"

namespace airtime {

void SettingSwitch::visitFields(FieldVisitor& f) {
  field(f, "key", key);
  field(f, "target", target);
}

void SettingSwitch::follow() {
  bool on = world().settings().getInt(key, 0) != 0;
  // Runs every frame, so setActive is called only when the state really differs.
  if (target && target->activeSelf() != on) target->setActive(on);
}

void SettingToggle::visitFields(FieldVisitor& f) {
  field(f, "key", key);
  field(f, "label", label);
  field(f, "onText", onText);
  field(f, "offText", offText);
}

void SettingToggle::onStart() {
  showState();
  if (Button* button = node().getComponent<Button>()) {
    Ref<SettingToggle> self(this);
    button->onClick.add([self] {
      if (self) self->toggle();
    });
  }
}

void SettingToggle::toggle() {
  Settings& settings = world().settings();
  // A missing key reads as 0, so the first click stores 1; any other number, say 5, goes to 0.
  settings.setInt(key, settings.getInt(key, 0) != 0 ? 0 : 1);
  settings.save();
  showState();
}

void SettingToggle::showState() {
  if (label) label->text = world().settings().getInt(key, 0) != 0 ? onText : offText;
}

}  // namespace airtime
