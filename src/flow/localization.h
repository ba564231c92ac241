// The level-select menu's memory (the name is the system's own; it has nothing to do with languages): the
// index of the picture that was fully opaque when the open button was pressed is stored per menu scene, and
// when the menu starts again the panel is moved so that picture stands where the first one stood, and its
// button is submitted at the end of the frame, which selects it again. Loading the level is the scene's
// state machine's part. Positions of UI elements are their laid-out screen positions.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace airtime {

class Localization : public Component {
 public:
  Ref<UiElement> panel;       // the scrolling content holding the pictures
  std::vector<Ref<Image>> images;  // one per level, in level order
  Ref<Button> button;         // opens the chosen level

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  // The open button's click handler: stores the first fully opaque picture's index, and saves at once.
  void openLevel();
  // Waits until the end of this frame, then submits target through the scene's event system.
  Routine click(Ref<Button> target);

 private:
  void restoreSelection();
};

}  // namespace airtime
