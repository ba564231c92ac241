// Adds up the run through a level while enabled (the level's state machine disables it at the end): the
// time and the driven vehicle's best jump, best drift and flips, for the level-end screen.
#pragma once

#include "flow/run_record_rules.h"
#include "input/control_script.h"
#include "platform/component.h"

namespace airtime {

class RunRecord : public Component {
 public:
  Ref<ControlScript> hub;  // whose vehicle counts; the scene's first when not set

  void visitFields(FieldVisitor& f) override;
  // After the vehicle's frame update, as the display: the frame that lands a jump still shows its length.
  int executionOrder() const override { return execution_order::kHud; }
  void onStart() override;
  void onFrame() override;

  const RunTally& tally() const { return tally_; }
  // The vehicle's score now, or 0 without one.
  float score() const;

 private:
  RunTally tally_;
};

}  // namespace airtime
