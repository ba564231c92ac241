/*
 * Takes a pointer to the UI's rebuild queues once and reads through it every frame, layout entries
 * before graphic ones, without changing them.
 */
#include "flow/new_behaviour_script.h"

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace airtime {
namespace {

void logRebuilds(const std::vector<Ref<UiElement>>& queue) {
  for (const Ref<UiElement>& entry : queue) {
    UiElement* element = entry.get();
    if (!element) continue;  // gone since the drawing
    const Canvas* canvas = element->node().getComponentInParent<Canvas>();
    // An element under no canvas is still logged, with an empty canvas name.
    std::string canvasName = canvas ? canvas->node().name() : std::string();
    log::info(element->node().name() + "引起" + canvasName + "网格重建");
  }
}

}  // namespace

void NewBehaviourScript::onCreate() { queues = &world().gui().rebuildQueues(); }

void NewBehaviourScript::onFrame() {
  logRebuilds(queues->layout);
  logRebuilds(queues->graphic);
}

}  // namespace airtime
