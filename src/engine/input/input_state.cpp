/*
 * Holds named axes, buttons, touches and the mouse as plain values that sources write and game
 * code reads. Buttons and mouse buttons go through three stages: the setters change the live
 * state, beginFrame copies that into this frame's snapshot, and the previous snapshot is kept for
 * telling edges. Axes, touch axes and touches have no snapshot, so a reader sees a new value as
 * soon as it is set.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace airtime {
namespace {

float valueOf(const std::map<std::string, float, std::less<>>& values, std::string_view name) {
  // The maps compare with std::less<>, so a string_view is looked up without building a string. An
  // axis not yet written reads as 0.
  auto it = values.find(name);
  return it == values.end() ? 0.0f : it->second;
}

}  // namespace

float InputState::axis(std::string_view name) const { return valueOf(axes_, name); }
float InputState::touchAxis(std::string_view name) const { return valueOf(touchAxes_, name); }

bool InputState::held(std::string_view name) const { return downThisFrame_.contains(name); }

bool InputState::pressed(std::string_view name) const {
  return downThisFrame_.contains(name) && !downLastFrame_.contains(name);
}

bool InputState::released(std::string_view name) const {
  return !downThisFrame_.contains(name) && downLastFrame_.contains(name);
}

bool InputState::touchButtonReleased(std::string_view name) const { return touchButtonsReleased_.contains(name); }

Touch InputState::touch(int index) const {
  return index >= 0 && index < touchCount() ? touches_[static_cast<std::size_t>(index)] : Touch{};
}

bool InputState::mouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouseThisFrame_[static_cast<std::size_t>(button)];
}

bool InputState::mouseButtonDown(int button) const {
  // mouseButton has checked the range by the time the array is indexed.
  return mouseButton(button) && !mouseLastFrame_[static_cast<std::size_t>(button)];
}

bool InputState::mouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && !mouseThisFrame_[static_cast<std::size_t>(button)] &&
         mouseLastFrame_[static_cast<std::size_t>(button)];
}

void InputState::setMouseButton(int button, bool down) {
  if (button >= 0 && button < kMouseButtons) mouseDown_[static_cast<std::size_t>(button)] = down;
}

void InputState::setAxis(std::string_view name, float value) {
  axes_.insert_or_assign(std::string(name), std::clamp(value, -1.0f, 1.0f));
}

void InputState::setTouchAxis(std::string_view name, float value) {
  touchAxes_.insert_or_assign(std::string(name), std::clamp(value, -1.0f, 1.0f));
}

void InputState::setButton(std::string_view name, bool down) {
  // The iterator is needed because erasing a std::set entry by string_view is not available before
  // C++23.
  if (down) down_.emplace(name);
  else if (auto it = down_.find(name); it != down_.end()) down_.erase(it);
}

void InputState::beginFrame() {
  touchButtonsReleased_ = std::move(queuedReleases_);
  // A moved-from set has unspecified contents, so it is cleared before new releases are queued.
  queuedReleases_.clear();
  // The source writes before the copies below; run later, its button changes would show one frame
  // late.
  if (source_) source_->beginFrame();
  downLastFrame_ = std::move(downThisFrame_);
  downThisFrame_ = down_;
  mouseLastFrame_ = mouseThisFrame_;
  mouseThisFrame_ = mouseDown_;
}

}  // namespace airtime
