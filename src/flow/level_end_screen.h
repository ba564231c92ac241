// Fills the level-end screen's texts each time it is shown: the level's name, and the score, best jump,
// drift, flips and time of the run that the RunRecord above it (on the level's flow object) added up.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

namespace airtime {

class RunRecord;

class LevelEndScreen : public Component {
 public:
  Ref<Text> levelName;
  Ref<Text> score;
  Ref<Text> bestJump;
  Ref<Text> drift;
  Ref<Text> flips;
  Ref<Text> time;

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
};

}  // namespace airtime
