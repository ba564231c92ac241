#include "flow/game.h"

#include "platform/input.h"
#include "platform/world.h"

namespace airtime {

void Game::visitFields(FieldVisitor& f) {
  field(f, "endLevel", endLevel);
  field(f, "controlScript", controlScript);
}

// (A web-player build shortened the main camera's far clip here; the game is never built for one.)
void Game::onStart() { endLevel = world().findByName("EndLevel Trigger"); }

void Game::onFrame() {
  if (world().input().held(kDebugButton) && endLevel) {
    node().setPosition(endLevel->position() + Vector3{0.0f, 2.0f, -3.0f});
    controlScript = world().findFirstActive<ControlScript>();
  }
  if (controlScript) controlScript->ETCAccel = 1.0f;
}

}  // namespace airtime
