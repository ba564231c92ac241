/*
 * Swings the node's scale between two ends with a timer, and loads the menu scene on a click. One
 * pair of scales serves both directions.
 */
#include "flow/my_start_game.h"

#include <utility>

#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace airtime {

void MyStartGame::visitFields(FieldVisitor& f) {
  field(f, "lastTime", lastTime);
  field(f, "animationTime", animationTime);
  field(f, "from", from);
  field(f, "to", to);
}

void MyStartGame::onStart() {
  if (Button* button = node().getComponent<Button>()) {
    Ref<MyStartGame> self(this);
    button->onClick.add([self] {
      if (self) self->startGame();
    });
  }
}

void MyStartGame::onFrame() {
  if (lastTime < animationTime) {
    lastTime += world().time().unscaledDeltaTime();
    node().setLocalScale(lerp(from, to, lastTime / animationTime));
  } else {
    // Exchanging the ends makes the next swing run back. This frame leaves the scale untouched;
    // the new swing starts from 0 on the next one.
    std::swap(from, to);
    lastTime = 0.0f;
  }
}

void MyStartGame::startGame() { world().scenes().load(kMenuScene); }

}  // namespace airtime
