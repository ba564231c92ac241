// Cost of one physics step for a 1,200 kg four-wheeled car on flat ground: on our wheel colliders, and on
// Bullet's own raycast vehicle for comparison; and the step cost of a level-sized static world holding 1 or
// 10 such cars.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "platform/wheel_collider.h"

namespace airtime {
namespace {

constexpr float kStep = 0.01f;
constexpr float kCarMass = 1200.0f;
constexpr float kWheelRadius = 0.34f;
const Vector3 kChassis{1.8f, 0.6f, 4.2f};
const Vector3 kWheelOffsets[] = {{-0.8f, -0.2f, 1.35f}, {0.8f, -0.2f, 1.35f}, {-0.8f, -0.2f, -1.35f}, {0.8f, -0.2f, -1.35f}};

// --- Our engine ---

void addCar(World& world, Vector3 at) {
  Node& car = world.createNode("Car");
  car.setPosition(at);
  car.addComponent<BoxCollider>().setSize(kChassis);
  car.addComponent<RigidBody>().setMass(kCarMass);
  for (Vector3 offset : kWheelOffsets) {
    Node& wheel = car.addChild("Wheel");
    wheel.setLocalPosition(offset);
    auto& w = wheel.addComponent<WheelCollider>();
    w.radius = kWheelRadius;
    w.suspensionDistance = 0.2f;
    w.suspensionSpring = {35000.0f, 4500.0f, 0.5f};
  }
}

// A ground slab and a grid of ramps and blocks about the size of a level.
void addLevel(World& world, int obstacles) {
  Node& ground = world.createNode("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({1000, 1, 1000});
  for (int i = 0; i < obstacles; ++i) {
    Node& block = world.createNode("Block");
    float x = static_cast<float>(i % 20) * 40.0f - 400.0f;
    float z = static_cast<float>(i / 20) * 40.0f - 400.0f;
    block.setPosition({x, 1, z});
    block.setRotation(euler(15.0f * static_cast<float>(i % 3), 0, 0));
    block.addComponent<BoxCollider>().setSize({6, 2, 8});
  }
}

void runSteps(Engine& engine, benchmark::State& state) {
  engine.time().setFixedDeltaTime(kStep);
  for (int i = 0; i < 200; ++i) engine.runFrame(kStep);  // settle on the springs first
  for (auto _ : state) engine.runFrame(kStep);          // one fixed step a frame
}

void ourWheelCollidersFlatGround(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({"/nonexistent-assets", "/tmp/airtime-bench-settings.json"});
  addLevel(engine.world(), 0);
  addCar(engine.world(), {0, 1.0f, 0});
  runSteps(engine, state);
}
BENCHMARK(ourWheelCollidersFlatGround);

void ourLevelWithCars(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({"/nonexistent-assets", "/tmp/airtime-bench-settings.json"});
  addLevel(engine.world(), 400);
  for (int i = 0; i < state.range(0); ++i) addCar(engine.world(), {static_cast<float>(i) * 6.0f, 1.0f, 20.0f});
  runSteps(engine, state);
}
BENCHMARK(ourLevelWithCars)->Arg(1)->Arg(10);

// --- Bullet's raycast vehicle, the same car on the same ground ---

void bulletRaycastVehicleFlatGround(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));

  btBoxShape groundShape(btVector3(500, 0.5f, 500));
  btRigidBody ground(0.0f, nullptr, &groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);

  btBoxShape chassisShape(btVector3(kChassis.x / 2, kChassis.y / 2, kChassis.z / 2));
  btVector3 inertia;
  chassisShape.calculateLocalInertia(kCarMass, inertia);
  btRigidBody chassis(kCarMass, nullptr, &chassisShape, inertia);
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, 0)));
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    Vector3 o = kWheelOffsets[i];
    btWheelInfo& info = vehicle.addWheel(btVector3(o.x, o.y, o.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f,
                                         kWheelRadius, tuning, i < 2);
    info.m_suspensionStiffness = 35000.0f / kCarMass * 4.0f;
  }
  world.addAction(&vehicle);
  for (int i = 0; i < 200; ++i) world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
}
BENCHMARK(bulletRaycastVehicleFlatGround);

}  // namespace
}  // namespace airtime
