// The level pictures' own click handlers in a level-select menu: the picture clicked turns fully opaque and
// the others translucent, which is how the menu's memory (Localization) reads the choice.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui.h"

namespace airtime {

class PictureChoice : public Component {
 public:
  std::vector<Ref<Image>> pictures;  // each with a Button on its node
  float translucent = 0.5f;          // the alpha of the pictures not chosen

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void choose(std::size_t index);
};

}  // namespace airtime
