/*
 * Remembers a picture's index under a key made from the active scene's name: openLevel writes it
 * and restoreSelection reads it at the next start. The selection itself is not kept here but read
 * from the pictures' alphas, so restoring it means submitting the picture's button.
 */
#include "flow/localization.h"

#include "flow/flow_rules.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace airtime {
namespace {

Vector2 positionOf(const UiElement& e) { return {e.rect().x, e.rect().y}; }

}  // namespace

void Localization::visitFields(FieldVisitor& f) {
  field(f, "panel", panel);
  field(f, "images", images);
  field(f, "button", button);
}

void Localization::onStart() {
  if (panel) {
    // The layout has to be up to date first, because restoreSelection measures laid-out positions.
    rebuildLayout(panel->node());
    restoreSelection();
  } else {
    log::error("Localization on '" + node().name() + "' has no panel");
  }
  if (button) {
    Ref<Localization> self(this);
    button->onClick.add([self] {
      if (self) self->openLevel();
    });
  }
}

void Localization::restoreSelection() {
  if (images.empty() || !images.front()) return;
  Vector2 first = positionOf(*images.front());
  int stored = world().settings().getInt(levelIndexKey(world().scenes().activeName()), -1);
  std::optional<std::size_t> index = restorableIndex(stored, images.size());
  if (!index || !images[*index]) return;
  // With the first picture at x 100 and the stored one at x 700 the offset is 600, and the panel
  // moves 600 to the left. Both of its offsets shift equally, which keeps its size.
  Vector2 offset = positionOf(*images[*index]) - first;
  panel->offsetMin = panel->offsetMin - offset;
  panel->offsetMax = panel->offsetMax - offset;
  rebuildLayout(panel->node());
  if (Button* picture = images[*index]->node().getComponent<Button>()) world().startRoutine(*this, click(picture));
}

void Localization::openLevel() {
  std::vector<float> alphas;
  // A missing picture counts as alpha 0 and is not skipped, so that indices still match images.
  for (const Ref<Image>& image : images) alphas.push_back(image ? image->color.a : 0.0f);
  std::optional<std::size_t> chosen = firstSelected(alphas);
  if (!chosen) return;
  Settings& settings = world().settings();
  settings.setInt(levelIndexKey(world().scenes().activeName()), static_cast<int>(*chosen));
  settings.save();
}

Routine Localization::click(Ref<Button> target) {
  co_await waitForEndOfFrame();
  // The button may have gone during the wait.
  if (!target) co_return;
  EventSystem* events = world().findFirstActive<EventSystem>();
  if (events) events->submit(target->node());
  else log::error("no event system in scene \"" + world().scenes().activeName() + "\" to submit a button through");
}

}  // namespace airtime
