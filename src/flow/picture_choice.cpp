/*
 * Keeps the choice nowhere but in the pictures' alphas, which choose rewrites in full on each
 * click.
 */
#include "flow/picture_choice.h"

#include "platform/node.h"

namespace airtime {

void PictureChoice::visitFields(FieldVisitor& f) {
  field(f, "pictures", pictures);
  field(f, "translucent", translucent);
}

void PictureChoice::onStart() {
  Ref<PictureChoice> self(this);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    Button* button = pictures[i] ? pictures[i]->node().getComponent<Button>() : nullptr;
    // A picture without a button cannot be clicked, but choose still fades it with the others.
    if (button)
      button->onClick.add([self, i] {
        if (self) self->choose(i);
      });
  }
}

void PictureChoice::choose(std::size_t index) {
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i]) pictures[i]->color.a = i == index ? 1.0f : translucent;
}

}  // namespace airtime
