// A touchable 3D button: an object with a collider that MyTouchManage hands the touches landing on it through
// the UI camera. Each frame it turns the touch it was given into down, up and click events: a touch that
// begins (or any touch reaching it while released, a finger sliding on) presses it; one that ends on it
// releases and clicks it, one cancelled releases it without a click; a held button given no touch for three
// frames is released without a click on the fourth (the finger slid off). Every button asks for the NewScene
// ad placement once, at its start.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/input.h"

namespace airtime {

class MyTouch final : public Component {
 public:
  Touch touch;              // the touch delivered for this frame
  bool isInUpdate = false;  // a touch was delivered since the last frame
  bool isTouch = false;     // held
  Event<> onClick;
  Event<> onDown;
  Event<> onUp;
  std::int16_t touchTimeout = 0;  // frames without a delivered touch

  // Frames without a touch after which a held button lets go.
  static constexpr std::int16_t kReleaseAfter = 3;

  void onStart() override;
  void onFrame() override;
  // MyTouchManage's side: this frame's touch on the button.
  void deliver(const Touch& t);
};

}  // namespace airtime
