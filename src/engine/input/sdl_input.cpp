/*
 * Turns SDL's event queue into one frame of input. A poll ages the touches of the last frame,
 * applies each queued event to the mapper, the touch list or the window flags, and then writes
 * axes, buttons, touches and tilt into InputState. Raw touches keep SDL's own units and top-left
 * origin until they are published. The three steps must run in that order, as the first clears
 * per-frame marks which the events then set.
 */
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
  // Records just the subsystems that started, so the destructor quits the same ones. A failed
  // sensor start is not an error: there is then no accelerometer and tilt comes from the keys
  // alone.
  subsystems_ = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    subsystems_ |= SDL_INIT_SENSOR;
    // Goes on until an accelerometer has really opened; one that fails to open leaves the pointer
    // null and the search continues.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  }
  touchScreenSeen_ = SDL_GetNumTouchDevices() > 0;
  // Plugged-in controllers also arrive as SDL_CONTROLLERDEVICEADDED events; handle() opens each only once.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Keyed by instance id, which stays with a device while it is connected; the index i can shift
    // as devices come and go.
    if (SDL_GameController* pad = SDL_GameControllerOpen(i))
      controllers_.emplace(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), pad);
  }
}

SdlInput::~SdlInput() {
  // Devices are closed while their subsystems still run.
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  SDL_QuitSubSystem(subsystems_);
}

void SdlInput::beginFrame() { poll(time_.unscaledDeltaTime()); }

void SdlInput::poll(float seconds) {
  startFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The observer gets the event first but can neither change it nor keep it from handle().
    if (observer_) observer_(event);
    handle(event);
  }
  finishFrame(seconds);
}

void SdlInput::setScreenSize(int width, int height) {
  // At least 1, so a window reported as 0 wide or high never gives an empty screen.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void SdlInput::startFrame() {
  fullscreenToggle_ = false;
  // Ended and cancelled touches have been published once by now, so readers have had one frame to
  // see them.
  std::erase_if(touches_, [](const RawTouch& t) {
    return t.phase == RawTouch::Phase::Ended || t.phase == RawTouch::Phase::Cancelled;
  });
  for (RawTouch& t : touches_) {
    t.phase = RawTouch::Phase::Stationary;
    t.dx = t.dy = 0.0f;
  }
  // Comes after the loop above, which would turn Ended back into Stationary. A tap that starts and
  // lifts in frame 1 is Began in frame 1, Ended here in frame 2 and erased in frame 3.
  for (long long id : endNextFrame_)
    if (RawTouch* t = findTouch(id)) t->phase = RawTouch::Phase::Ended;
  endNextFrame_.clear();
}

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is not a new press; letting it through would also ask for the full-screen
      // toggle again while F11 is held.
      if (event.key.repeat) break;
      mapper_.setKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
      if (event.type == SDL_KEYDOWN &&
          (event.key.keysym.sym == SDLK_F11 ||
           ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
            (event.key.keysym.mod & KMOD_ALT) != 0)))
        fullscreenToggle_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Nothing stays held across a loss of focus, when the matching releases may not reach
          // this window.
          mapper_.releaseKeys();
          cancelTouches();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setVisible(false);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          setVisible(true);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse buttons 0 left, 1 right, 2 middle, as game code reads them.
      int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1
                   : event.button.button == SDL_BUTTON_MIDDLE                                       ? 2
                                                                                                     : -1;
      // Other buttons give -1, which setMouseButton ignores.
      input_.setMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      // SDL counts y from the top and InputState from the bottom. The mouse touch below keeps
      // SDL's y, since publishTouches flips it later.
      input_.setMousePosition({static_cast<float>(event.button.x),
                               static_cast<float>(screenHeight_ - event.button.y)});
      // A finger already makes its own touch; SDL's mouse made from it makes no second one.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        touchDown(RawTouch::kMouseTouchId, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      else
        touchUp(RawTouch::kMouseTouchId, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      break;
    }
    case SDL_MOUSEMOTION:
      input_.setMousePosition({static_cast<float>(event.motion.x), static_cast<float>(screenHeight_ - event.motion.y)});
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      touchMove(RawTouch::kMouseTouchId, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      break;
    case SDL_FINGERDOWN:
      touchScreenSeen_ = true;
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
      // For an added device `which` is a device index, so the instance id has to be looked up; for
      // a removed one it already is the instance id.
      SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
      // SDL counts each open of a controller, so a second one would need a second close.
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
      // The raw range is lopsided: -32768 / 32767 falls just below -1, and the max brings it back
      // to -1.
      mapper_.setPadAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                         std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      mapper_.setPadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                           event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_SENSORUPDATE:
      // Gravity along the sensor's x axis as a share of 1 g: about 4.9 m/s² gives 0.5. The value
      // is kept until the next sensor event, so frames without one still have a tilt.
      if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
        sensorTilt_ = std::clamp(event.sensor.data[0] / SDL_STANDARD_GRAVITY, -1.0f, 1.0f);
      break;
    default:
      break;
  }
}

void SdlInput::finishFrame(float seconds) {
  // The mapper writes first, because the tilt test below reads back the key-driven value. With
  // keys at 0.3 and the sensor at -0.5, Tilt becomes -0.5; on a tie the keys' value stays.
  mapper_.update(seconds, input_);
  publishTouches();
  // The accelerometer, when there is one, tilts as far as the tilt keys do or further.
  if (accelerometer_ && std::abs(sensorTilt_) > std::abs(input_.touchAxis("Tilt")))
    input_.setTouchAxis("Tilt", sensorTilt_);
}

void SdlInput::publishTouches() {
  std::vector<Touch> touches;
  touches.reserve(touches_.size());
  auto w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  for (const RawTouch& raw : touches_) {
    Touch t;
    t.fingerId = raw.id;
    t.phase = raw.phase;
    // Mouse touches are already in pixels and need only the flip, while fingers are scaled too. On
    // a 1280 x 720 screen a finger at (0.25, 0.25) lands at (320, 540), and a mouse at y 100 at y
    // 620. Movement changes sign in y for the same reason.
    if (raw.id == RawTouch::kMouseTouchId) {
      t.position = {raw.x, h - raw.y};
      t.deltaPosition = {raw.dx, -raw.dy};
    } else {
      t.position = {raw.x * w, (1.0f - raw.y) * h};
      t.deltaPosition = {raw.dx * w, -raw.dy * h};
    }
    touches.push_back(t);
  }
  input_.setTouches(std::move(touches));
}

void SdlInput::setVisible(bool visible) {
  // The observer hears of changes only, so a window that is minimised and then hidden makes one
  // call.
  if (visible == visible_) return;
  visible_ = visible;
  if (visibilityObserver_) visibilityObserver_(visible);
}

// Finds live touches only. An id may be in the list twice when a finger lifts and lands again
// within a frame: the finished entry is passed over and the new press gets its own. The pointer is
// good only until touches_ next grows or shrinks.
RawTouch* SdlInput::findTouch(long long id) {
  for (RawTouch& t : touches_)
    if (t.id == id && t.phase != RawTouch::Phase::Ended && t.phase != RawTouch::Phase::Cancelled) return &t;
  return nullptr;
}

void SdlInput::touchDown(long long id, float x, float y) {
  // A second down for a live touch just moves it, so one id never has two live entries.
  if (RawTouch* t = findTouch(id)) {
    t->x = x;
    t->y = y;
    return;
  }
  touches_.push_back(RawTouch{id, RawTouch::Phase::Began, x, y, 0.0f, 0.0f});
}

void SdlInput::touchMove(long long id, float x, float y, float dx, float dy) {
  RawTouch* t = findTouch(id);
  if (!t) return;  // the mouse moving with its button up is no touch
  t->x = x;
  t->y = y;
  // Adds up, since several motion events can come in one frame: moves of 3 and 4 pixels publish as
  // 7. startFrame sets the sum back to 0.
  t->dx += dx;
  t->dy += dy;
  // A touch that began this frame stays Began even if it moves, so readers still see its start.
  if (t->phase == RawTouch::Phase::Stationary) t->phase = RawTouch::Phase::Moved;
}

void SdlInput::touchUp(long long id, float x, float y) {
  RawTouch* t = findTouch(id);
  if (!t) return;
  t->x = x;
  t->y = y;
  // A touch seen to begin this frame is seen to end in the next, so no reader misses its start.
  if (t->phase == RawTouch::Phase::Began) {
    // The phase is still Began after the lift, so a further down and up in the same frame can
    // bring the same id here again; it is listed once.
    if (std::find(endNextFrame_.begin(), endNextFrame_.end(), id) == endNextFrame_.end()) endNextFrame_.push_back(id);
  } else {
    t->phase = RawTouch::Phase::Ended;
  }
}

void SdlInput::cancelTouches() {
  // Cancelled touches stay in the list to be published this frame and go at the next startFrame.
  // Those already Ended keep that phase, so a real lift is not reported as a cancel.
  for (RawTouch& t : touches_)
    if (t.phase != RawTouch::Phase::Ended) t.phase = RawTouch::Phase::Cancelled;
  endNextFrame_.clear();
}

}  // namespace airtime
