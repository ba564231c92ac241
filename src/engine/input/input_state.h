// The input values of this frame. Sources (the window's keys, pads and touches; a headless run's input
// file) set axes, buttons and touch axes; pressed and released compare with the previous frame.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/engine_system.h"
#include "platform/input.h"

namespace airtime {

class InputState final : public Input, public EngineSystem {
 public:
  float axis(std::string_view name) const override;
  bool held(std::string_view name) const override;
  bool pressed(std::string_view name) const override;
  bool released(std::string_view name) const override;
  float touchAxis(std::string_view name) const override;

  void setAxis(std::string_view name, float value);
  void setButton(std::string_view name, bool down);
  void setTouchAxis(std::string_view name, float value);

  // A source polled at the start of every frame, before the snapshot below (the window's SdlInput); null
  // for none. It must outlive its time here.
  void setSource(EngineSystem* source) { source_ = source; }

  // Start of a frame: the source writes its values, then the buttons down now become the ones pressed and
  // released compare with next time.
  void beginFrame() override;

 private:
  EngineSystem* source_ = nullptr;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> touchAxes_;
  std::set<std::string, std::less<>> down_;         // as the sources say now
  std::set<std::string, std::less<>> downThisFrame_;
  std::set<std::string, std::less<>> downLastFrame_;
};

}  // namespace airtime
