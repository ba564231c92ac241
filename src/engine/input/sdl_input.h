// The window's input source: polls SDL's events at the start of each frame (before InputState takes its
// snapshot), feeds keys and game controllers through the input map into InputState, keeps the touches (the
// mouse's left button stands in for one) and the mouse and hands them on in screen pixels from the
// bottom-left, reads device tilt from an accelerometer when there is one, and watches the window: whether it
// is minimised or hidden, and the full-screen keys (F11, Alt+Enter).
//
// Wiring, in the app after the Engine exists:
//   SdlInput sdlInput(engine.input(), engine.time(), readInputMap(assetRoot / "input_map.json"));
//   engine.input().setSource(&sdlInput);       // polled at the start of every frame
//   while (!sdlInput.quitRequested()) engine.runFrame(seconds);
//   engine.input().setSource(nullptr);         // before sdlInput goes
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <SDL.h>

#include "engine/core/engine_system.h"
#include "engine/input/input_map.h"
#include "platform/input.h"

namespace airtime {

class InputState;
class Time;

// A touch as SDL gives it.
struct RawTouch {
  using Phase = TouchPhase;
  long long id = 0;  // the mouse is kMouseTouchId
  Phase phase = Phase::Began;
  float x = 0.0f, y = 0.0f;    // window pixels for the mouse; 0..1 of the screen for fingers
  float dx = 0.0f, dy = 0.0f;  // moved this frame
  static constexpr long long kMouseTouchId = -1;
};

class SdlInput final : public EngineSystem {
 public:
  // Starts SDL's events and game controllers (and sensors where SDL has them); throws std::runtime_error
  // when SDL cannot. Opens the controllers already plugged in and the first accelerometer.
  SdlInput(InputState& input, const Time& time, InputMap map);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Polls with the frame's unscaled time.
  void beginFrame() override;
  // Takes every queued SDL event, then writes this frame's values into InputState.
  void poll(float seconds);

  // The two halves of poll, for tests and for apps that take the events themselves.
  void startFrame();                 // ended and cancelled touches go, the rest become stationary
  void handle(const SDL_Event& event);
  void finishFrame(float seconds);   // the map's axes and buttons, tilt

  // Sees every event poll() takes, before this source handles it (the GUI's pointer, for one).
  void setEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }

  // Sees the window become hidden or minimised (false) and shown again (true).
  void setVisibilityObserver(std::function<void(bool visible)> observer) { visibilityObserver_ = std::move(observer); }
  // The screen in pixels, for the touches handed on (fingers come as 0..1 of it); 1280 x 720 until set.
  void setScreenSize(int width, int height);

  // The window was closed (SDL_QUIT); the app stops its loop.
  bool quitRequested() const { return quit_; }
  // F11 or Alt+Enter went down in this frame.
  bool fullscreenToggleRequested() const { return fullscreenToggle_; }
  bool windowVisible() const { return visible_; }
  // A touch screen has been seen (a finger event, or a touch device present at start).
  bool touchScreenSeen() const { return touchScreenSeen_; }
  const std::vector<RawTouch>& touches() const { return touches_; }
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  void touchDown(long long id, float x, float y);
  void touchMove(long long id, float x, float y, float dx, float dy);
  void touchUp(long long id, float x, float y);
  void cancelTouches();
  void setVisible(bool visible);
  void publishTouches();
  RawTouch* findTouch(long long id);

  InputState& input_;
  const Time& time_;
  InputMapper mapper_;
  Uint32 subsystems_ = 0;
  bool quit_ = false;
  bool fullscreenToggle_ = false;
  bool visible_ = true;
  bool touchScreenSeen_ = false;
  int screenWidth_ = 1280, screenHeight_ = 720;
  std::function<void(const SDL_Event&)> observer_;
  std::function<void(bool)> visibilityObserver_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;
  float sensorTilt_ = 0.0f;
  std::vector<RawTouch> touches_;
  std::vector<long long> endNextFrame_;  // touches that began and lifted in one frame end in the next
};

}  // namespace airtime
