// The reward box: a treasure chest the player fills by tapping, before a level loads and after one ends. Each
// tap adds 0.1 to the fill and the fill drains by a third of the bar a second of game time. At 0.2 an
// interstitial is asked for a second later, at 0.6 a rewarded video; a second after 0.6 the box closes and
// runs its continuation (the reward: the level load, or nothing), whether or not the video was watched. With
// the bridge's shield on the box still fills and closes, without any ad.
//
// There is one box, made from the template "Prefab/UIPrefab/ChestTouch" by the first Show and kept across
// scene loads; every later Show reuses it. The template binds the chest's button to TouchCheck and the
// slider's changes to CheckValue. The box works in physics steps and game time, so it needs a time scale above
// 0 (the placements that open it set it to 1).
#pragma once

#include <string_view>

#include "ads/continuation.h"
#include "platform/component.h"
#include "platform/node.h"
#include "platform/ui.h"

namespace airtime {

class World;

class CheckTouch final : public Component {
 public:
  static constexpr std::string_view kTemplate = "Prefab/UIPrefab/ChestTouch";
  static constexpr float kTap = 0.1f;
  static constexpr float kAdStage = 0.2f;
  static constexpr float kRewardStage = 0.6f;
  static constexpr double kCloseDelay = 1.0;  // seconds of game time after the reward stage

  // The one box, or none yet (or destroyed).
  static inline Ref<CheckTouch> Instance;

  Ref<Slider> slider;  // the fill, 0 to 1
  Continuation action;  // run when the box closes
  bool isAd = false;    // the interstitial stage has been reached
  bool isGet = false;   // the reward stage has been reached
  Ref<Node> boxBg;      // behind the chest; spins
  Ref<Node> box;        // the chest and its tap control; bobs up and down
  float origin = 0.0f;  // the chest's rest height
  float form = 0.0f;    // the bob's two ends, swapped at each end
  float to = 0.0f;
  float posY = 0.0f;    // phase of the current bob, 0 to 1
  int touchID = -1;

  // Opens the box with `action` (made from the template first, if there is none); the fill starts empty.
  static void Show(World& world, Continuation action);

  void visitFields(FieldVisitor& f) override;
  // Records itself as the box, keeps its object across scene loads, takes the chest's rest height and binds
  // the template's controls.
  void onCreate() override;
  void onPhysicsStep() override;

  // One tap on the chest.
  void TouchCheck();
  // After each change of the fill: the interstitial and reward stages.
  void CheckValue();
  // Closes the box: runs action, then hides the box.
  void invoke();
};

}  // namespace airtime
