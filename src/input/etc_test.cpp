#include "input/etc_test.h"

#include <charconv>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace airtime {
namespace {

// The shortest text that reads back as the same value: "0.25", "-1", "0".
std::string shortest(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

void ETCTest::onFrame() {
  const Input& input = world().input();
  log::debug(shortest(input.touchAxis("Lean")) + " / " + shortest(input.touchAxis("Vertical")));
}

}  // namespace airtime
