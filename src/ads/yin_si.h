// The privacy-consent panel of scene 0. The player accepts the privacy terms before the game goes on to scene
// 1; the acceptance is stored (integer setting "YinSi" = 1), so on later starts the dialog is hidden at once
// and scene 1 loads two seconds later without any input. Refusing changes nothing: the dialog stays and the
// player can still accept. Each visit sends the second shield probe's lookup twice (at creation and at start)
// and makes the ad bridge, which starts the lookup that decides the shield.
//
// The component sits on the panel's root; the root's second child is the dialog. acceptButton and
// refuseButton are the dialog's buttons, bound to Accept and Refuse.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ui.h"

namespace airtime {

class YinSi final : public Component {
 public:
  static constexpr std::string_view kConsentKey = "YinSi";
  static constexpr int kAccepted = 1;
  static constexpr int kNextScene = 1;
  static constexpr double kNextDelay = 2.0;  // seconds of game time

  Ref<Button> acceptButton;
  Ref<Button> refuseButton;

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;
  void onStart() override;

  // Hides the dialog, stores the consent and loads scene 1 two seconds later.
  void Accept();
  // The second bridge's quit hook, which does nothing.
  void Refuse();
  void Next();
};

}  // namespace airtime
