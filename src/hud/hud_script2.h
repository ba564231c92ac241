// The driving display for the second vehicle family, whose scenes run ControlScript2: it reads that hub's
// shared values, and it looks each text component up once at creation (a shadow's only when its object is
// set) and writes through those references every frame.
#pragma once

#include "hud/hud_script.h"
#include "platform/text_mesh.h"

namespace airtime {

class HUDScript2 : public HUDScript {
 public:
  Ref<TextMesh> speedometerText, speedometerShadowText;
  Ref<TextMesh> gearText, gearShadowText;
  Ref<TextMesh> chainNumberText, chainNumberShadowText;
  Ref<TextMesh> stuntScoreText, stuntScoreShadow0Text, stuntScoreShadow1Text, stuntScoreShadow2Text,
      stuntScoreShadow3Text;
  Ref<TextMesh> stuntScoreSmallText, stuntScoreSmallShadow0Text, stuntScoreSmallShadow1Text,
      stuntScoreSmallShadow2Text, stuntScoreSmallShadow3Text;
  Ref<TextMesh> tempScoreText, tempScoreShadow0Text, tempScoreShadow1Text, tempScoreShadow2Text,
      tempScoreShadow3Text;
  Ref<TextMesh> totalScoreText, totalScoreShadow0Text, totalScoreShadow1Text, totalScoreShadow2Text,
      totalScoreShadow3Text;

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;

 protected:
  const ControlValues& controls() const override;
  // The VehicleParent2 on the target.
  VehicleParent* findVehicle(Node& vehicle) const override;
  TextMesh* textMesh(HudText which) override;
};

}  // namespace airtime
