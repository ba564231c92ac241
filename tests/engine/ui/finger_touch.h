// A touch of one finger for the GUI tests: GUI points count from the top of the headless 1280 x 720 screen,
// touches from its bottom.
#pragma once

#include "platform/input.h"

namespace airtime::test {

constexpr float kScreenHeight = 720.0f;

inline Touch finger(TouchPhase phase, float x, float y) { return {1, phase, {x, kScreenHeight - y}, {}}; }

}  // namespace airtime::test
