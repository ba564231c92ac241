// One physics step of a 1,200 kg four-wheeled car standing on flat ground, on our wheel colliders and on
// Bullet's own raycast vehicle: the same world (a static 1000 m ground slab, gravity, static bounding boxes
// left alone), the same box body, the same suspension and grip, one 0.01 s step of the world each. And whole
// frames (one physics step each) of a level-sized static world holding 1 to 200 such cars.
//
// Matching settings: the raycast vehicle's spring and damper are per kilogram of chassis and its spring rests
// at its rest length, so stiffness = spring / mass, damping = damper / mass and the rest length is the part of
// our travel above the spring's rest point, with travel clamped to ours; its grip is a share of the wheel's
// load, so its friction slip is our tyre's peak force over the wheel's static load; its side force acts at the
// contact (roll influence 1) as ours does (forceAppPointDistance 0). What stays different is the model: our
// wheel is a sphere that finds kerbs and faces ahead, with a spinning mass and slip curves.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "bench_options.h"
#include "engine/core/engine.h"
#include "engine/log/log_sinks.h"
#include "platform/wheel_collider.h"

namespace airtime::bench {

// The measured work of each benchmark, out of line so that an instruction count can pick it out
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='airtime::bench::stepOurWorld*'); the
// barrier after each call keeps it a call that returns here, not a jump that callgrind would not follow.
[[gnu::noinline]] void stepOurWorld(Engine& engine, float seconds) {
  engine.physics().physicsStep(seconds);
  benchmark::ClobberMemory();
}
[[gnu::noinline]] void stepBulletWorld(btDiscreteDynamicsWorld& world, float seconds) {
  world.stepSimulation(seconds, 0, seconds);
  benchmark::ClobberMemory();
}
[[gnu::noinline]] void runCarsFrame(Engine& engine, double seconds) {
  engine.runFrame(seconds);
  benchmark::ClobberMemory();
}

namespace {

constexpr float kStep = 0.01f;
constexpr int kSettleSteps = 200;  // on the springs and at rest
constexpr float kCarMass = 1200.0f;
constexpr float kGravity = 9.81f;
constexpr float kWheelRadius = 0.34f;
constexpr float kTravel = 0.2f;
const JointSpring kSpring{35000.0f, 4500.0f, 0.5f};
const Vector3 kChassis{1.8f, 0.6f, 4.2f};
const Vector3 kWheelOffsets[] = {{-0.8f, -0.2f, 1.35f}, {0.8f, -0.2f, 1.35f}, {-0.8f, -0.2f, -1.35f}, {0.8f, -0.2f, -1.35f}};
constexpr int kLevelBlocks = 400;

// --- Our engine ---

void addCar(World& world, Vector3 at) {
  Node& car = world.createNode("Car");
  car.setPosition(at);
  car.addComponent<BoxCollider>().setSize(kChassis);
  auto& body = car.addComponent<RigidBody>();
  body.setMass(kCarMass);
  body.setAngularDrag(0.0f);  // the raycast vehicle's chassis has no damping either
  for (Vector3 offset : kWheelOffsets) {
    Node& wheel = car.addChild("Wheel");
    wheel.setLocalPosition(offset);
    auto& w = wheel.addComponent<WheelCollider>();
    w.radius = kWheelRadius;
    w.suspensionDistance = kTravel;
    w.suspensionSpring = kSpring;
  }
}

// A ground slab and, for a level, a grid of ramps and blocks 40 m apart (rows at z = -400, -360, ... 360).
void addLevel(World& world, int blocks) {
  Node& ground = world.createNode("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({1000, 1, 1000});
  for (int i = 0; i < blocks; ++i) {
    Node& block = world.createNode("Block");
    float x = static_cast<float>(i % 20) * 40.0f - 400.0f;
    float z = static_cast<float>(i / 20) * 40.0f - 400.0f;
    block.setPosition({x, 1, z});
    block.setRotation(euler(15.0f * static_cast<float>(i % 3), 0, 0));
    block.addComponent<BoxCollider>().setSize({6, 2, 8});
  }
}

// Cars 6 m apart, 50 to a row, the rows between the level's rows of blocks.
Vector3 carPlace(int i) {
  return {static_cast<float>(i % 50) * 6.0f - 150.0f, 1.0f, 20.0f + static_cast<float>(i / 50) * 40.0f};
}

void settle(Engine& engine) {
  engine.time().setFixedDeltaTime(kStep);
  for (int i = 0; i < kSettleSteps; ++i) engine.runFrame(kStep);
}

void ourWheelCollidersFlatGround(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({"/nonexistent-assets", "/tmp/airtime-bench-settings.json"});
  addLevel(engine.world(), 0);
  addCar(engine.world(), {0, 1.0f, 0});
  settle(engine);
  for (auto _ : state) stepOurWorld(engine, kStep);
}

void ourLevelWithCars(benchmark::State& state) {
  log::setMinimumLevel(LogLevel::Error);
  Engine engine({"/nonexistent-assets", "/tmp/airtime-bench-settings.json"});
  addLevel(engine.world(), kLevelBlocks);
  auto cars = static_cast<int>(state.range(0));
  for (int i = 0; i < cars; ++i) addCar(engine.world(), carPlace(i));
  settle(engine);
  for (auto _ : state) runCarsFrame(engine, kStep);  // one fixed step a frame
  if (cars > 0)
    state.counters["perCarStep"] = benchmark::Counter(static_cast<double>(state.iterations()) * cars,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- Bullet's raycast vehicle, the same car on the same ground ---

void bulletRaycastVehicleFlatGround(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -kGravity, 0));
  world.setForceUpdateAllAabbs(false);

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
  tuning.m_suspensionStiffness = kSpring.spring / kCarMass;
  tuning.m_suspensionCompression = kSpring.damper / kCarMass;
  tuning.m_suspensionDamping = kSpring.damper / kCarMass;
  float restLength = (1.0f - kSpring.targetPosition) * kTravel;
  tuning.m_maxSuspensionTravelCm = restLength * 100.0f;  // from fully out to fully in, as ours
  tuning.m_maxSuspensionForce = 1e9f;                      // ours has no cap
  WheelCollider defaults;
  tuning.m_frictionSlip = defaults.sidewaysFriction.extremumValue / (kCarMass * kGravity / 4.0f);
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    Vector3 o = kWheelOffsets[i];
    btWheelInfo& info = vehicle.addWheel(btVector3(o.x, o.y, o.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), restLength,
                                         kWheelRadius, tuning, i < 2);
    info.m_rollInfluence = 1.0f;
  }
  world.addAction(&vehicle);
  for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) stepBulletWorld(world, kStep);
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
}

}  // namespace

void registerPhysicsBenchmarks(const Options& options) {
  withOptions(benchmark::RegisterBenchmark("ourWheelCollidersFlatGround", ourWheelCollidersFlatGround), options);
  withOptions(benchmark::RegisterBenchmark("bulletRaycastVehicleFlatGround", bulletRaycastVehicleFlatGround), options);
  withOptions(benchmark::RegisterBenchmark("ourLevelWithCars", ourLevelWithCars), options)
      ->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Arg(200);
}

}  // namespace airtime::bench
