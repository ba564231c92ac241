/*
 * Records the widgets and shapes drawn through it and passes widgets to a backend when one is set.
 * Text also feeds a set of the characters seen, whose generation counter rises with each new one.
 * Without a backend, buttons report no click and sliders return their input.
 */
#include "engine/gui/gui_state.h"

namespace airtime {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and -1 marks an invalid one. For E2 82 AC, two
    // follow, the mask 0x0F keeps 2, and the loop builds 0x20AC.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra <= 0 ? byte : byte & (0x3F >> extra);
    bool good = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; good && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      good = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!good) {
      out.push_back(0xFFFD);
      // Skipping a single byte lets decoding pick up again at the next valid character.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void GuiState::collect(std::string_view text) {
  for (char32_t c : decodeUtf8(text))
    if (c >= 0x20 && characters_.insert(c).second) ++generation_;
}

void GuiState::shape(GuiShape shape) {
  collect(shape.text);
  shapes_.push_back(std::move(shape));
}

void GuiState::label(Rect rect, std::string_view text) {
  collect(text);
  GuiWidget w{GuiWidget::Kind::Label, rect, std::string(text), 0, 0, 0};
  // The widget's index in drawn_ serves as its id, so it must be read before the push.
  if (backend_ != nullptr && !covered_) backend_->label(static_cast<int>(drawn_.size()), rect, w.text);
  drawn_.push_back(std::move(w));
}

bool GuiState::button(Rect rect, std::string_view text) {
  // While covered, a button is still recorded but cannot be clicked; overlayButton skips that
  // check.
  if (!covered_) return overlayButton(rect, text);
  collect(text);
  drawn_.push_back({GuiWidget::Kind::Button, rect, std::string(text), 0, 0, 0});
  return false;
}

bool GuiState::overlayButton(Rect rect, std::string_view text) {
  collect(text);
  GuiWidget w{GuiWidget::Kind::Button, rect, std::string(text), 0, 0, 0};
  bool clicked = backend_ != nullptr && backend_->button(static_cast<int>(drawn_.size()), rect, w.text);
  w.value = clicked ? 1.0f : 0.0f;
  drawn_.push_back(std::move(w));
  return clicked;
}

float GuiState::horizontalSlider(Rect rect, float value, float min, float max) {
  // Headless the value stays as given, even outside min..max; only dragging changes it.
  float v = value;
  if (backend_ != nullptr && !covered_)
    v = backend_->horizontalSlider(static_cast<int>(drawn_.size()), rect, value, min, max);
  drawn_.push_back({GuiWidget::Kind::HorizontalSlider, rect, {}, v, min, max});
  return v;
}

}  // namespace airtime
