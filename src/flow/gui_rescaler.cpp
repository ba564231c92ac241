/*
 * Compares the screen size with the last one seen on every frame and works only when they differ.
 * The y scale is derived from the x scale, which is written back unchanged, so repeated size
 * changes do not add up.
 */
#include "flow/gui_rescaler.h"

#include "platform/gui.h"
#include "platform/log.h"
#include "platform/world.h"

namespace airtime {

void GUIrescaler::visitFields(FieldVisitor& f) {
  field(f, "getTxt", getTxt);
  field(f, "getTxtr", getTxtr);
  field(f, "origResX", origResX);
  field(f, "origResY", origResY);
  field(f, "resX", resX);
  field(f, "resY", resY);
  field(f, "txtX", txtX);
  field(f, "txtY", txtY);
  field(f, "txtrX", txtrX);
  field(f, "txtrY", txtrY);
}

void GUIrescaler::onStart() {
  // Both lookups replace whatever the fields had set.
  getTxt = node().getComponent<Text>();
  getTxtr = node().getComponent<Image>();
  if (!getTxt && !getTxtr) log::info("No GUIText or GUITexture exists on: " + node().name());
}

void GUIrescaler::onFrame() {
  float width = static_cast<float>(world().gui().screenWidth());
  float height = static_cast<float>(world().gui().screenHeight());
  if (width == origResX && height == origResY) return;
  origResX = width;
  origResY = height;
  if (getTxt) {
    resX = width;
    resY = height;
    Vector3 scale = node().localScale();
    txtX = scale.x;
    txtY = scale.y;
    // An x scale of 1 on a 1920 by 1080 screen gives a y scale of about 1.78. A height of 0 would
    // divide by zero, so the scale then stays as it is.
    if (resY > 0.0f) node().setLocalScale({scale.x, scale.x * resX / resY, scale.z});
  }
  if (getTxtr) {
    resX = width;
    resY = height;
    const Texture* picture = getTxtr->sprite.get();
    txtrX = picture ? static_cast<float>(picture->width()) : 0.0f;
    txtrY = picture ? static_cast<float>(picture->height()) : 0.0f;
  }
}

}  // namespace airtime
