#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/input/input_state.h"
#include "platform/time.h"

namespace airtime {

SdlInput::SdlInput(InputState& input, const Time& time, InputMap map)
    : input_(input), time_(time), mapper_(std::move(map)) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    throw std::runtime_error(std::string("input: cannot start SDL: ") + SDL_GetError());
  subsystems_ = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    subsystems_ |= SDL_INIT_SENSOR;
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  }
  // Plugged-in controllers also arrive as SDL_CONTROLLERDEVICEADDED events; handle() opens each only once.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i))
      controllers_.emplace(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), pad);
  }
}

SdlInput::~SdlInput() {
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  SDL_QuitSubSystem(subsystems_);
}

void SdlInput::beginFrame() { poll(time_.unscaledDeltaTime()); }

void SdlInput::poll(float seconds) {
  startFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (observer_) observer_(event);
    handle(event);
  }
  finishFrame(seconds);
}

void SdlInput::startFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == Touch::Phase::kEnded || t.phase == Touch::Phase::kCancelled;
  });
  for (Touch& t : touches_) {
    t.phase = Touch::Phase::kStationary;
    t.dx = t.dy = 0.0f;
  }
  for (long long id : endNextFrame_)
    if (Touch* t = findTouch(id)) t->phase = Touch::Phase::kEnded;
  endNextFrame_.clear();
}

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat) mapper_.setKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        mapper_.releaseKeys();
        cancelTouches();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        touchDown(Touch::kMouseTouchId, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      else
        touchUp(Touch::kMouseTouchId, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      touchMove(Touch::kMouseTouchId, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      break;
    case SDL_FINGERDOWN:
      touchDown(static_cast<long long>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y);
      break;
    case SDL_FINGERMOTION:
      touchMove(static_cast<long long>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y, event.tfinger.dx,
                event.tfinger.dy);
      break;
    case SDL_FINGERUP:
      touchUp(static_cast<long long>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
      if (controllers_.contains(id)) break;
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) controllers_.emplace(id, pad);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      if (controllers_.empty()) mapper_.releasePad();
      break;
    case SDL_CONTROLLERAXISMOTION:
      mapper_.setPadAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                         std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      mapper_.setPadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                           event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_SENSORUPDATE:
      if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
        sensorTilt_ = std::clamp(event.sensor.data[0] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f);
      break;
    default:
      break;
  }
}

void SdlInput::finishFrame(float seconds) {
  mapper_.update(seconds, input_);
  // The accelerometer, when there is one, tilts as far as the tilt keys do or further.
  if (accelerometer_ && std::abs(sensorTilt_) > std::abs(input_.touchAxis("Tilt")))
    input_.setTouchAxis("Tilt", sensorTilt_);
}

Touch* SdlInput::findTouch(long long id) {
  for (Touch& t : touches_)
    if (t.id == id && t.phase != Touch::Phase::kEnded && t.phase != Touch::Phase::kCancelled) return &t;
  return nullptr;
}

void SdlInput::touchDown(long long id, float x, float y) {
  if (Touch* t = findTouch(id)) {
    t->x = x;
    t->y = y;
    return;
  }
  touches_.push_back(Touch{id, Touch::Phase::kBegan, x, y, 0.0f, 0.0f});
}

void SdlInput::touchMove(long long id, float x, float y, float dx, float dy) {
  Touch* t = findTouch(id);
  if (!t) return;  // the mouse moving with its button up is no touch
  t->x = x;
  t->y = y;
  t->dx += dx;
  t->dy += dy;
  if (t->phase == Touch::Phase::kStationary) t->phase = Touch::Phase::kMoved;
}

void SdlInput::touchUp(long long id, float x, float y) {
  Touch* t = findTouch(id);
  if (!t) return;
  t->x = x;
  t->y = y;
  // A touch seen to begin this frame is seen to end in the next, so no reader misses its start.
  if (t->phase == Touch::Phase::kBegan) {
    if (std::find(endNextFrame_.begin(), endNextFrame_.end(), id) == endNextFrame_.end()) endNextFrame_.push_back(id);
  } else {
    t->phase = Touch::Phase::kEnded;
  }
}

void SdlInput::cancelTouches() {
  for (Touch& t : touches_)
    if (t.phase != Touch::Phase::kEnded) t.phase = Touch::Phase::kCancelled;
  endNextFrame_.clear();
}

}  // namespace airtime
