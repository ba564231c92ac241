// The title scene's start button: it pulses between two scales on real time (so also while the game is
// paused) and, clicked, loads scene 2 of the build, the level-select menu.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace airtime {

class MyStartGame : public Component {
 public:
  float lastTime = 0.0f;         // real seconds into the current swing
  float animationTime = 1.0f;    // seconds per swing
  Vector3 from{1.0f, 1.0f, 1.0f};
  Vector3 to{1.25f, 1.25f, 1.25f};

  static constexpr int kMenuScene = 2;

  void visitFields(FieldVisitor& f) override;
  // Binds startGame to the Button on this node, if there is one.
  void onStart() override;
  void onFrame() override;
  void startGame();
};

}  // namespace airtime
