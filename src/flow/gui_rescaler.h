// Stretches the text on its node vertically to the screen's aspect ratio whenever the screen size changes
// (the first frame always counts as a change): the y scale becomes the x scale times width / height. With a
// picture instead it notes the picture's size and scales nothing.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

namespace airtime {

class GUIrescaler : public Component {
 public:
  Ref<Text> getTxt;    // looked up on this node at start
  Ref<Image> getTxtr;  // looked up on this node at start
  float origResX = 0.0f, origResY = 0.0f;  // the screen size at the last adjustment
  float resX = 0.0f, resY = 0.0f;          // the screen size used for it
  float txtX = 0.0f, txtY = 0.0f;          // the text's scale before it
  float txtrX = 0.0f, txtrY = 0.0f;        // the picture's size at it

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
