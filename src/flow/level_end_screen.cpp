/*
 * Copies figures from the RunRecord up the hierarchy into texts, formatting them on the way. This
 * happens once per enabling, so the texts are a snapshot and do not follow later changes.
 */
#include "flow/level_end_screen.h"

#include "flow/run_record.h"
#include "hud/readout_format.h"
#include "input/control_script.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {
namespace {

// Lets a screen leave out any of the texts.
void show(const Ref<Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

void LevelEndScreen::visitFields(FieldVisitor& f) {
  field(f, "levelName", levelName);
  field(f, "score", score);
  field(f, "bestJump", bestJump);
  field(f, "drift", drift);
  field(f, "flips", flips);
  field(f, "time", time);
}

void LevelEndScreen::onEnable() {
  show(levelName, world().scenes().activeName());
  const RunRecord* record = node().getComponentInParent<RunRecord>();
  // Without a record only the level name is written, and the other texts keep what they held.
  if (!record) return;
  const RunTally& run = record->tally();
  bool metric = ControlScript::shared.metricUnits;
  show(score, scoreText(record->score()));
  show(bestJump, "Best jump: " + distanceText(run.bestJump, metric));
  show(drift, "Best drift: " + distanceText(run.bestDrift, metric));
  show(flips, "Flips: " + std::to_string(run.flips));
  show(time, "Time: " + runTimeText(run.seconds));
}

}  // namespace airtime
