#include "run_report.h"

#include <cmath>

#include "ads_report.h"

#include "engine/core/engine.h"
#include "engine/scene/field_json.h"
#include "camera/camera_script.h"
#include "hud/hud_script.h"
#include "input/control_hub.h"
#include "platform/state_machine.h"
#include "platform/ui.h"
#include "wheels/tire_mark_script.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"

namespace airtime {
namespace {

using nlohmann::json;

constexpr double kSampleSeconds = 0.1;

json vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }

// The chase camera's view, lock state and how far it is from the car it follows; null without one.
json chaseCameraState(World& world) {
  CameraScript* camera = world.findFirstActive<CameraScript>();
  if (!camera) return nullptr;
  json c = {{"pos", camera->pos}, {"mode", camera->mode}, {"locked", camera->locked}, {"toTarget", nullptr}};
  if (Node* target = camera->target.get()) c["toTarget"] = distance(camera->node().position(), target->position());
  return c;
}

// What the driving display shows; null without an active one.
json hudTexts(World& world) {
  HUDScript* hud = world.findFirstActive<HUDScript>();
  if (!hud) return nullptr;
  return {{"speed", hud->shownText(HudText::Speedometer)},     {"gear", hud->shownText(HudText::Gear)},
          {"chain", hud->shownText(HudText::ChainNumber)},     {"stunt", hud->shownText(HudText::StuntScore)},
          {"stuntSmall", hud->shownText(HudText::StuntScoreSmall)}, {"score", hud->shownText(HudText::TotalScore)},
          {"stuntPoints", hud->shownText(HudText::TempScore)}};
}

// The scene running and the state of each state machine, by the machine's name.
json flowState(Engine& engine) {
  json states = json::object();
  for (const StateMachine* machine : engine.scene().stateMachines().all()) states[machine->name()] = machine->currentState();
  int index = engine.scenes().activeIndex();
  return {{"scene", engine.scenes().activeName()},
          {"index", index >= 0 ? json(index) : json(nullptr)},
          {"timeScale", engine.time().timeScale()},
          {"states", std::move(states)}};
}

Vector3 velocityOf(const Node& node) {
  const RigidBody* body = node.getComponent<RigidBody>();
  return body ? body->velocity() : Vector3{};
}

// What each wheel's visible side shows, in the order of the vehicle's wheels, by visible node name.
json wheelStates(const Node& vehicle) {
  json wheels = json::array();
  const VehicleParent* controller = vehicle.getComponent<VehicleParent>();
  if (!controller) return wheels;
  for (const Ref<Node>& w : controller->wheels) {
    const CarWheelColScript* roles = w ? w->getComponent<CarWheelColScript>() : nullptr;
    const CarWheelScript* visual = roles && roles->visualWheel ? roles->visualWheel->getComponent<CarWheelScript>() : nullptr;
    if (!visual) continue;
    wheels.push_back({{"name", visual->node().name()},
                      {"skidding", visual->skidding},
                      {"slip", visual->slip},
                      {"popped", visual->popped},
                      {"compression", visual->compression}});
  }
  return wheels;
}

// The vehicle the scene's hubs drive: the first that any of them has (a menu scene's input hub has none).
Node* drivenVehicle(World& world) {
  for (ControlHub* hub : world.liveComponents<ControlHub>())
    if (hub->newVehicle) return hub->newVehicle.get();
  return nullptr;
}

}  // namespace

RunReport::RunReport(Engine& engine, std::string scene, std::string vehicle, double fps,
                     std::vector<std::string> tracked, ReportStream& stream)
    : engine_(engine), stream_(stream), tracked_(std::move(tracked)) {
  records_ = {{"scene", std::move(scene)},
              {"vehicle", vehicle.empty() ? json(nullptr) : json(std::move(vehicle))},
              {"fps", fps}};
}

void RunReport::afterFrame() {
  double t = engine_.time().unscaledTime();
  // Sample k is due once game time reaches k × 0.1 s (with a little slack for float sums).
  while (static_cast<double>(samplesTaken_) * kSampleSeconds <= t + 1e-9) {
    stream_.addSample(sample());
    ++samplesTaken_;
  }
}

bool RunReport::finish() {
  records_["final"] = sample();
  return stream_.finish(std::move(records_));
}

json RunReport::sample() const {
  json s = {{"t", std::round(engine_.time().unscaledTime() * 1e6) / 1e6},
            {"vehicle", vehicleState()},
            {"skidMarks", skidMarkCount()},
            {"tracked", json::object()}};
  s["camera"] = chaseCameraState(engine_.world());
  s["hud"] = hudTexts(engine_.world());
  s["flow"] = flowState(engine_);
  s["ads"] = adsState(engine_);
  for (const std::string& name : tracked_) {
    int count = 0;
    Node* first = nullptr;
    SceneRuntime& scene = engine_.scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
      forEachNode(scene.root(i), [&](Node& n) {
        if (n.name() != name) return;
        if (!first) first = &n;
        ++count;
      });
    json t = {{"count", count}};
    if (first) {
      t["position"] = vec(first->position());
      t["velocity"] = vec(velocityOf(*first));
      t["active"] = first->activeInHierarchy();
      if (const UiElement* element = first->getComponent<UiElement>()) {
        Rect r = element->rect();
        t["screenRect"] = json::array({r.x, r.y, r.width, r.height});
      }
      if (const Text* text = first->getComponent<Text>()) t["text"] = text->text;
    }
    s["tracked"][name] = std::move(t);
  }
  return s;
}

// Marks being drawn and marks fading out alike: the number shows whether finished marks really go.
int RunReport::skidMarkCount() const {
  return static_cast<int>(engine_.world().countLive<TireMarkScript>());
}

json RunReport::vehicleState() const {
  Node* vehicle = drivenVehicle(engine_.world());
  if (!vehicle) return nullptr;
  json v = json::object();
  ReferenceWriter names = [](Object& target) -> json {
    if (auto* n = dynamic_cast<Node*>(&target)) return n->name();
    if (auto* c = dynamic_cast<Component*>(&target)) return c->node().name();
    return "asset";
  };
  for (std::size_t i = 0; i < vehicle->componentCount(); ++i) {
    Component& c = vehicle->component(i);
    if (dynamic_cast<VehicleParent*>(&c)) v = writeFields(c, names);
  }
  v["name"] = vehicle->name();
  v["position"] = vec(vehicle->position());
  v["rotation"] = vec(vehicle->eulerAngles());
  v["velocity"] = vec(velocityOf(*vehicle));
  v["wheelStates"] = wheelStates(*vehicle);
  return v;
}

}  // namespace airtime
