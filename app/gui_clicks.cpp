/*
 * Keeps a list of labels to click; a GUI pass presses a button whose text is listed, and
 * takeMissed empties what is left.
 */
#include "gui_clicks.h"

#include <algorithm>
#include <utility>

namespace airtime {

void GuiClicks::arm(std::vector<std::string> labels) {
  armed_.insert(armed_.end(), std::make_move_iterator(labels.begin()), std::make_move_iterator(labels.end()));
}

bool GuiClicks::button(int, Rect, const std::string& text) {
  auto it = std::find(armed_.begin(), armed_.end(), text);
  if (it == armed_.end()) return false;
  // One entry presses one button; a label armed twice presses two.
  armed_.erase(it);
  return true;
}

std::vector<std::string> GuiClicks::takeMissed() { return std::exchange(armed_, {}); }

}  // namespace airtime
