/*
 * Turns delivered touches into button events in two steps: deliver only stores the touch, and
 * onFrame consumes it. A second touch delivered before onFrame replaces the first.
 */
#include "flow/my_touch.h"

#include "ads/ad_placements.h"

namespace airtime {

void MyTouch::onStart() { adPlacements().newScene(world()); }

void MyTouch::deliver(const Touch& t) {
  touch = t;
  isInUpdate = true;
}

void MyTouch::onFrame() {
  if (!isInUpdate) {
    if (touchTimeout >= kReleaseAfter && isTouch) {
      isTouch = false;
      onUp.raise();
    } else {
      ++touchTimeout;
    }
    return;
  }
  touchTimeout = 0;
  isInUpdate = false;
  if (touch.phase == TouchPhase::Began) {
    isTouch = true;
    onDown.raise();
  } else if (isTouch) {
    // A touch that merely moves or rests raises nothing and just keeps the button held.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      isTouch = false;
      onUp.raise();
      // Comes after onUp, so click handlers find isTouch already false.
      if (touch.phase == TouchPhase::Ended) onClick.raise();
    }
  } else {
    // A finger that slid onto a released button presses it.
    touch.phase = TouchPhase::Began;
    isTouch = true;
    onDown.raise();
  }
}

}  // namespace airtime
