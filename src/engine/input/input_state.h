// The input values of this frame. Sources (the window's keys, pads and touches; a headless run's input
// file) set axes, buttons, touch axes, touches and the mouse; pressed and released compare with the previous
// frame. The on-screen touch controls add their buttons' release events for the frame.
#pragma once

#include <map>
#include <array>
#include <set>
#include <string>
#include <vector>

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
  bool touchButtonReleased(std::string_view name) const override;
  int touchCount() const override { return static_cast<int>(touches_.size()); }
  Touch touch(int index) const override;
  bool mouseButton(int button) const override;
  bool mouseButtonDown(int button) const override;
  bool mouseButtonUp(int button) const override;
  Vector2 mousePosition() const override { return mousePosition_; }

  void setAxis(std::string_view name, float value);
  void setButton(std::string_view name, bool down);
  void setTouchAxis(std::string_view name, float value);
  // The touches as they are now, replacing the last ones.
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  const std::vector<Touch>& touches() const { return touches_; }
  void setMouseButton(int button, bool down);
  void setMousePosition(Vector2 position) { mousePosition_ = position; }
  // The on-screen button on the object of this name was let go in this frame.
  void addTouchButtonRelease(std::string_view name) { touchButtonsReleased_.emplace(name); }
  // A release seen from the next frame on (for scripted input given between frames).
  void queueTouchButtonRelease(std::string_view name) { queuedReleases_.emplace(name); }

  // A source polled at the start of every frame, before the snapshot below (the window's SdlInput); null
  // for none. It must outlive its time here.
  void setSource(EngineSystem* source) { source_ = source; }

  // Start of a frame: the last frame's touch button releases go, the source writes its values, then the
  // buttons down now become the ones pressed and released compare with next time.
  void beginFrame() override;

 private:
  EngineSystem* source_ = nullptr;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> touchAxes_;
  std::set<std::string, std::less<>> down_;         // as the sources say now
  std::set<std::string, std::less<>> downThisFrame_;
  std::set<std::string, std::less<>> downLastFrame_;
  std::set<std::string, std::less<>> touchButtonsReleased_;
  std::set<std::string, std::less<>> queuedReleases_;
  std::vector<Touch> touches_;
  static constexpr int kMouseButtons = 3;
  std::array<bool, kMouseButtons> mouseDown_{};  // as the source says now
  std::array<bool, kMouseButtons> mouseThisFrame_{};
  std::array<bool, kMouseButtons> mouseLastFrame_{};
  Vector2 mousePosition_;
};

}  // namespace airtime
