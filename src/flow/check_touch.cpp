/*
 * Runs a tap-to-fill box whose logic hangs on the slider: taps and the drain in the physics step
 * both only set its value, and the change callback bound in onCreate checks the stages. Show
 * resets the fill and both stage flags for each opening; reaching the reward stage schedules
 * invoke, which runs the continuation.
 */
#include "flow/check_touch.h"

#include <utility>

#include "ads/android_tool.h"
#include "platform/log.h"
#include "platform/mathf.h"
#include "platform/time.h"
#include "platform/world.h"

namespace airtime {
namespace {

constexpr float kBobPerStep = 0.015f;
// Comes to -0.15 degrees a step.
constexpr float kSpinPerStep = -10.0f * kBobPerStep;  // degrees about the background's own z axis

}  // namespace

void CheckTouch::Show(World& world, Continuation action) {
  CheckTouch* opened = Instance.get();
  if (!opened) {
    const Node* original = world.loadResource(kTemplate);
    CheckTouch* made = original ? world.instantiate(*original).getComponent<CheckTouch>() : nullptr;
    if (!made) {
      log::error("the reward box cannot open: no CheckTouch from \"" + std::string(kTemplate) + "\"");
      return;
    }
    opened = made;
  }
  opened->action = std::move(action);
  if (Slider* fill = opened->slider.get()) fill->setValue(0.0f);
  opened->isGet = false;
  opened->isAd = false;
  opened->node().setActive(true);
}

void CheckTouch::visitFields(FieldVisitor& f) {
  field(f, "slider", slider);
  field(f, "isAd", isAd);
  field(f, "isGet", isGet);
  field(f, "boxBg", boxBg);
  field(f, "box", box);
  field(f, "origin", origin);
  field(f, "form", form);
  field(f, "to", to);
  field(f, "posY", posY);
  field(f, "touchID", touchID);
}

void CheckTouch::onCreate() {
  Instance = this;
  world().keepAcrossLoads(node());
  if (Node* chest = box.get()) {
    origin = chest->localPosition().y;
    if (Button* tap = chest->getComponent<Button>()) {
      // The callbacks hold a Ref and test it, so a tap after the box is destroyed does nothing.
      Ref<CheckTouch> self(this);
      tap->onClick.add([self] {
        if (self) self->TouchCheck();
      });
    }
  }
  // A rest height of 100 gives a bob between 130 and 70.
  form = 1.3f * origin;
  to = 0.7f * origin;
  if (Slider* fill = slider.get()) {
    Ref<CheckTouch> self(this);
    fill->onValueChanged.add([self](float) {
      if (self) self->CheckValue();
    });
  }
}

void CheckTouch::onPhysicsStep() {
  // A third of the bar a second; the slider keeps the value within its range.
  if (Slider* fill = slider.get()) fill->setValue(fill->value() - world().time().fixedDeltaTime() / 3.0f);
  if (Node* background = boxBg.get())
    background->setLocalRotation(background->localRotation() * euler({0.0f, 0.0f, kSpinPerStep}));
  if (Node* chest = box.get()) {
    // One leg takes 67 steps, as 67 times 0.015 is the first multiple to reach 1; the swap then
    // starts the next leg from the end just reached.
    posY += kBobPerStep;
    Vector3 p = chest->localPosition();
    chest->setLocalPosition({p.x, lerp(form, to, posY), p.z});
    if (posY >= 1.0f) {
      posY = 0.0f;
      std::swap(form, to);
    }
  }
}

void CheckTouch::TouchCheck() {
  if (Slider* fill = slider.get()) fill->setValue(fill->value() + kTap);
}

void CheckTouch::CheckValue() {
  Slider* fill = slider.get();
  if (!fill) return;
  AndroidTool& bridge = AndroidTool::single(world());
  if (fill->value() >= kAdStage && !isAd) {
    // Set once per opening, so a fill that drains below the stage and climbs back does not ask
    // again.
    isAd = true;
    if (!bridge.ShieldAddress) bridge.ChaPing(1.0);
  }
  if (fill->value() >= kRewardStage && !isGet) {
    // A tap from 0.55 to 0.65 lands here and schedules the close once; draining afterwards does
    // not call it off.
    isGet = true;
    // The reward is the continuation, not the video: its report finds no callback.
    if (!bridge.ShieldAddress) bridge.CallAdEvent(AndroidToolEnum::None, nullptr);
    world().invoke(*this, "invoke", [this] { invoke(); }, kCloseDelay);
  }
}

void CheckTouch::invoke() {
  // A copy: what it runs may open the box again with another continuation.
  Continuation reward = action;
  // An empty continuation is allowed: the box then just closes.
  if (reward) reward();
  node().setActive(false);
}

}  // namespace airtime
