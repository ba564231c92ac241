/*
 * Runs one test at creation and again each frame; it only switches its node off and never back on.
 */
#include "flow/hidden.h"

namespace airtime {

void Hidden::visitFields(FieldVisitor& f) { field(f, "trackObject", trackObject); }

void Hidden::onCreate() { hideWhileTracked(); }

void Hidden::onFrame() { hideWhileTracked(); }

void Hidden::hideWhileTracked() {
  if (trackObject && trackObject->activeInHierarchy()) node().setActive(false);
}

}  // namespace airtime
