// Settings the player switches: SettingSwitch keeps an object active exactly while a whole-number setting is
// not 0 (the frame-rate display's "showFps"); SettingToggle flips that setting when the Button on its node is
// clicked, saves the settings at once and shows the state on its label.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/node.h"
#include "platform/ui.h"

namespace airtime {

class SettingSwitch : public Component {
 public:
  std::string key;
  Ref<Node> target;

  void visitFields(FieldVisitor& f) override;
  void onStart() override { follow(); }
  void onFrame() override { follow(); }

 private:
  void follow();
};

class SettingToggle : public Component {
 public:
  std::string key;
  Ref<Text> label;
  std::string onText = "On";
  std::string offText = "Off";

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void toggle();

 private:
  void showState();
};

}  // namespace airtime
