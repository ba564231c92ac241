// The visible wheel's frame update on a real car: alternate frames, the wheel on its suspension, the camber
// laws and the capsules that follow them, rim sparks and the landing thump.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math_expect.h"
#include "platform/mathf.h"
#include "wheels/wheel_fixture.h"

namespace airtime {
namespace {

using test::isNear;

class WheelFrameUpdate : public WheelTest {};

TEST_F(WheelFrameUpdate, WorksOnEverySecondFrameFromTheFirst) {
  TestVehicle v = quietCar();
  CarWheelScript& wheel = *v.visuals[0];
  std::vector<float> seen;
  for (int frame = 1; frame <= 5; ++frame) {
    // Numbering the frames through the delta makes the wheel's copy tell when it was taken: frames
    // 1, 3 and 5 refresh it, frames 2 and 4 leave the old value.
    hub().delta = static_cast<float>(frame);
    step();
    seen.push_back(wheel.delta);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 3, 3, 5}));
}

TEST_F(WheelFrameUpdate, SitsOnTheSuspensionWhereTheRayMeetsTheGround) {
  TestVehicle v = quietCar();
  runSeconds(2.01);  // settled, and the last frame a working one
  for (std::size_t i = 0; i < v.wheels.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "wheel " << i);
    WheelCollider& wheel = *v.wheels[i];
    RaycastHit ground;
    const Collider& track = *world().findByName("Track")->getComponent<BoxCollider>();
    // The test measures the ground with its own ray down from the collider node, independently of
    // what the wheel script computed.
    ASSERT_TRUE(track.raycast(wheel.node().position(), -wheel.node().up(), ground, 2.0f));
    // Compression is 0 when the wheel is pressed fully in and 1 at full travel. With radius 0.34,
    // travel 0.3 and ground at 0.49, it is 0.15 / 0.3 = 0.5 and the visible wheel sits at y =
    // -0.15.
    float expected = clamp01((ground.distance - wheel.radius) / wheel.suspensionDistance);
    // Near 0 or 1 the clamp could hide a wrong distance, so the settled car must rest well between
    // the two ends.
    ASSERT_GT(expected, 0.05f);
    ASSERT_LT(expected, 0.95f);
    EXPECT_TRUE(isNear(v.visuals[i]->compression, expected, 0.02f));
    EXPECT_TRUE(isNear(v.visuals[i]->node().localPosition().y, wheel.radius - ground.distance, 0.01f));
  }
}

TEST_F(WheelFrameUpdate, OnAnEdgeTheRayMissesTheWheelKeepsItsHeightAndCompressionDriftsOut) {
  // A ledge whose edge lies 0.15 m inside the left wheels: their spheres touch the edge, their rays miss.
  Node& ledge = world().createNode("Ledge");
  // The box is 100 m wide, so its edge lies at x = -50.95 + 50 = -0.95 and its top at y = 0. That
  // is 0.15 m from the wheels' x of -0.8, less than the wheel radius.
  ledge.setPosition({-50.95f, -0.5f, 0});
  ledge.addComponent<BoxCollider>().setSize({100, 1, 100});
  TestVehicle v = vehicle(car(), {0, 0.45f, 0});
  v.controller->setEnabled(false);
  v.body->setConstraints(kFreezeAll);
  CarWheelScript& wheel = *v.visuals[0];
  wheel.node().setLocalPosition({-0.8f, -0.05f, 0.3f});
  step();
  WheelHit hit;
  // The collider must report contact here; without it the test would exercise the airborne path,
  // in which the wheel's height moves as well.
  ASSERT_TRUE(v.wheels[0]->getGroundHit(hit));
  EXPECT_FLOAT_EQ(wheel.compression, 0.5f) << "halfway to 1 at delta 10";
  EXPECT_TRUE(isNear(wheel.node().localPosition(), {-0.8f, -0.05f, 0.0f}, 1e-6f));
  // The first of these two frames is an idle one. The second goes half of the remaining way again:
  // 0.5 + 0.5 × 0.5 = 0.75.
  step();
  step();
  EXPECT_FLOAT_EQ(wheel.compression, 0.75f);
}

// Unlike on the edge, height and compression both move here. Each starts at 0 and covers half the
// way in one working frame, towards -0.3 m and towards 1.
TEST_F(WheelFrameUpdate, InTheAirTheWheelDropsTowardsItsFullTravel) {
  TestVehicle v = quietCar(false, {0, 20, 0});
  CarWheelScript& wheel = *v.visuals[0];
  step();
  EXPECT_TRUE(isNear(wheel.node().localPosition().y, -0.15f, 1e-5f)) << "half of the 0.3 m travel at delta 10";
  EXPECT_FLOAT_EQ(wheel.compression, 0.5f);
}

TEST_F(WheelFrameUpdate, CamberLawsAtTheTopAndTheBottomReachTheCapsules) {
  struct {
    int law;
    bool pressedIn;  // else hanging in the air at full travel
    float camber;
  } cases[] = {
      {2, true, 9}, {2, false, 3}, {1, true, -12}, {1, false, -4},
      {0, true, 5},  // no law: the camber stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "law " << c.law << (c.pressedIn ? " at the top" : " hanging"));
    engine_.reset();
    if (c.pressedIn) track();
    std::vector<WheelLayout> layout = car();
    for (WheelLayout& w : layout) w.suspensionDistance = 0.2f;
    // Pressed in: the wheel nodes stand 0.3 m over the track, nearer than the 0.34 m radius.
    TestVehicle v = vehicle(layout, {0, c.pressedIn ? 0.3f : 20.0f, 0});
    v.controller->setEnabled(false);
    // The frozen body holds the chosen height, so neither gravity nor the suspension can shift the
    // wheel away from the end of travel being tested.
    v.body->setConstraints(kFreezeAll);
    CarWheelScript& wheel = *v.visuals[0];
    addCapsules(*v.roles[0]);
    wheel.suspensionType = c.law;
    v.roles[0]->camber = 5;
    // The visible wheel starts where it is due to end, 0 when pressed in or -0.2 at full travel.
    // Nothing is left to ease, so the camber after one frame is already the end value.
    wheel.node().setLocalPosition({-0.8f, c.pressedIn ? 0.0f : -0.2f, 1.4f});
    step();
    EXPECT_TRUE(isNear(wheel.node().localPosition().y, c.pressedIn ? 0.0f : -0.2f, 1e-5f));
    EXPECT_TRUE(isNear(v.roles[0]->camber, c.camber, 1e-4f));
    float radians = c.camber * kDeg2Rad;
    float h = v.roles[0]->vertCol->height();
    Vector3 vertical = v.roles[0]->vertCol->node().localPosition();
    // The capsule's centre lies half its height from the wheel's centre along the leaned axis. For
    // camber 9 and a height of 0.34, x moves by -sin 9° × 0.17, about -0.027, and y rises by cos
    // 9° × 0.17, about 0.168.
    EXPECT_TRUE(isNear(vertical.x, -0.8f - std::sin(radians) * h * 0.5f, 1e-4f));
    EXPECT_TRUE(isNear(vertical.y, wheel.node().localPosition().y + std::cos(radians) * h * 0.5f, 1e-4f));
    EXPECT_TRUE(isNear(v.roles[0]->wideCol->node().localPosition().y, wheel.node().localPosition().y, 1e-6f));
    step();
    step();
    // Euler angles are compared in the 0 to 360 range, so a camber of -12 is expected as 348.
    EXPECT_TRUE(isNear(wheel.node().localEulerAngles().x, wrapAngle360(c.camber), 1e-2f))
        << "the visible wheel leans at the next working frame";
  }
}

TEST_F(WheelFrameUpdate, SpringPartsFollowTheCompression) {
  TestVehicle v = quietCar(false, {0, 20, 0});
  CarWheelScript& wheel = *v.visuals[0];
  wheel.spring = wheel.node().addChild("Spring");
  wheel.swingSpring = wheel.node().addChild("Swing arm");
  v.controller->steer = 12;
  // An airborne wheel's compression heads for 1, so starting there keeps it constant during the
  // step and the spring parts get a known input.
  wheel.compression = 1;
  step();
  EXPECT_TRUE(isNear(wheel.spring->localPosition().y, -0.05f, 1e-5f));
  EXPECT_TRUE(isNear(wheel.spring->localEulerAngles().y, 12.0f, 1e-3f));
  // The sum is -4°, which reads back as 356 because the angle wraps.
  EXPECT_TRUE(isNear(wheel.swingSpring->localEulerAngles().x, 356.0f, 1e-3f)) << "-22 + 18";
}

// Every test starts from the same state: parts fitted before the first frame, one second to
// settle, then the pop. The tests only vary the speeds through slide() and read the emitter and
// its carrier.
class RimSparks : public WheelTest {
 protected:
  // A settled car whose front left tyre has popped and which slides as asked.
  void SetUp() override {
    v = quietCar();
    wheel = v.visuals[0];
    fitParts(*wheel);
    emitter = wheel->spark->getComponent<ParticleSystem>();
    carrier = wheel->spark->parent();
    runSeconds(1.0);
    wheel->PopTire();
    v.controller->slip = 5;  // keeps the wheel skidding
  }
  // The speeds go to the controller only; the body is not pushed. The run is long enough to
  // include a working frame of the wheel, which acts on every second frame only.
  void slide(float forward, float side) {
    v.controller->forwardSpeed = forward;
    v.controller->sideSpeed = side;
    runSeconds(0.02);
  }

  TestVehicle v;
  CarWheelScript* wheel = nullptr;
  ParticleSystem* emitter = nullptr;
  Node* carrier = nullptr;
};

TEST_F(RimSparks, FlyWhileTheRimSlidesEvenSidewaysOnly) {
  EXPECT_EQ(carrier->parent(), nullptr) << "the spark carrier left the car at start";
  slide(0, 3);
  ASSERT_TRUE(wheel->skidding);
  EXPECT_TRUE(emitter->isPlaying());
  EXPECT_FLOAT_EQ(emitter->emissionRate, 30) << "the least rate";
  WheelHit hit;
  ASSERT_TRUE(v.wheels[0]->getGroundHit(hit));
  EXPECT_TRUE(isNear(wheel->sparkPos, hit.point, 0.05f));
  // The position is saved before the extra frame because the carrier catches up with the recorded
  // spark position one step later.
  Vector3 thrownFrom = wheel->sparkPos;
  runSeconds(0.01);
  EXPECT_TRUE(isNear(carrier->position(), thrownFrom, 1e-5f)) << "the carrier goes where they fly from";
}

// Reads the screech volume and the spark settings right after a frame in which the wheel set its sparks (the
// wheel works every second frame), when the sparks take the volume; the screech moves it on in the steps after.
class SparkProbe : public Component {
 public:
  CarWheelScript* wheel = nullptr;
  ParticleSystem* emitter = nullptr;
  float volume = 0, lifetime = 0, rate = 0;
  // One place after the wheel, so within a frame the probe sees the settings the wheel has just
  // made.
  int executionOrder() const override { return execution_order::kWheel + 1; }
  void onFrame() override {
    // Unchanged settings mean the wheel set nothing new in this frame, so the volume stored with
    // the last change must stay; reading it again would pair old sparks with a newer volume.
    if (emitter->startLifetime == lifetime && emitter->emissionRate == rate) return;
    volume = wheel->screech->volume;
    lifetime = emitter->startLifetime;
    rate = emitter->emissionRate;
  }
};

TEST_F(RimSparks, RateAndLifetimeGrowWithSpeedAndTheScreech) {
  auto& probe = world().createNode("Probe").addComponent<SparkProbe>();
  probe.wheel = wheel;
  probe.emitter = emitter;
  slide(30, 0);
  // At 30 m/s the speed terms are at their caps.
  ASSERT_GT(probe.volume, 0.0f);
  // At 30 m/s both uncapped speed terms come to 3, so only the caps 2 and 1 count. A volume of 0.5
  // would give a lifetime of 1 and a rate of 100.
  EXPECT_FLOAT_EQ(probe.lifetime, probe.volume * 2.0f) << "volume × min(2, 3)";
  EXPECT_FLOAT_EQ(probe.rate, probe.volume * 200.0f) << "volume × 200 × min(1, 3)";
}

TEST_F(RimSparks, StopAndClearWhenTheSlideEndsButPlayOutWhenTheWheelLeavesTheGround) {
  slide(10, 0);
  runSeconds(0.2);
  // Particles must exist first, otherwise finding none after the slide would prove nothing.
  ASSERT_FALSE(emitter->particles().empty());
  slide(0, 0);
  EXPECT_FALSE(emitter->isPlaying());
  EXPECT_TRUE(emitter->particles().empty());

  slide(10, 0);
  runSeconds(0.2);
  ASSERT_FALSE(emitter->particles().empty());
  // The body is frozen before it is lifted so that it stays at 20 m. The speeds still say 10, so
  // losing the ground is the only thing that ends the sparks this time.
  v.body->setConstraints(kFreezeAll);
  v.body->movePosition({0, 20, 0});
  runSeconds(0.02);
  EXPECT_FALSE(emitter->isPlaying());
  EXPECT_FALSE(emitter->particles().empty());
}

TEST_F(RimSparks, AnIntactTyreThrowsNone) {
  // This undoes the pop from SetUp. The wheel is still required to skid below, so the missing
  // sparks can only be due to the intact tyre.
  wheel->FixTire();
  slide(10, 3);
  ASSERT_TRUE(wheel->skidding);
  EXPECT_FALSE(emitter->isPlaying());
}

class LandingThump : public WheelTest {};

// airTime counts hundredths of a second: 60 is 0.6 s, and 50 is exactly the limit, which does not
// count. With two tyre clips the draw can only give the first, so the expected clip is certain
// despite the random choice.
TEST_F(LandingThump, OnlyAfterMoreThanHalfASecondInTheAirWithTheClipOfTheTyre) {
  AudioClip tyreA("a", {0.1f}, 8000), tyreB("b", {0.1f}, 8000), rim("rim", {0.1f}, 8000);
  struct {
    const char* what;
    float airTime;
    bool wasGrounded, popped;
    int tyreClips;
    const AudioClip* clip;
  } cases[] = {
      {"after 0.6 s in the air", 60, false, false, 2, &tyreA},  // the last clip is never drawn
      {"a list of one clip", 60, false, false, 1, &tyreA},
      {"a popped tyre", 60, false, true, 2, &rim},
      {"after exactly 0.5 s", 50, false, false, 2, nullptr},
      {"already on the ground", 60, true, false, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    TestVehicle v = quietCar();
    CarWheelScript& wheel = *v.visuals[0];
    fitParts(wheel);
    runSeconds(1.0);
    wheel.tireSnd = {&tyreA};
    if (c.tyreClips == 2) wheel.tireSnd.push_back(&tyreB);
    wheel.rimSnd = &rim;
    if (c.popped) wheel.PopTire();
    v.controller->velMag = 20;
    v.controller->volumeFactor = 0.5f;
    // As the first working frame after the touch-down sees it.
    wheel.airTime = c.airTime;
    wheel.wasGrounded = c.wasGrounded;
    // Clearing the flag makes the direct call below a working frame, whichever frame of the pair
    // the settling ended on.
    wheel.isUpdate = false;
    // onFrame() is called directly because a full step would also run the physics step, which
    // keeps airTime at 0 for a grounded wheel and would wipe the value set above.
    wheel.onFrame();
    AudioSource& hit = *wheel.hitSnd;
    EXPECT_EQ(hit.isPlaying(), c.clip != nullptr);
    if (c.clip) {
      EXPECT_EQ(hit.clip.get(), c.clip);
      EXPECT_FLOAT_EQ(hit.volume, 0.35f) << "0.7 × the vehicle's volume";
      EXPECT_FLOAT_EQ(hit.pitch, 0.88f);
    }
    // The touch-down is recorded even when nothing plays, so the next working frame counts as
    // already on the ground and the same landing cannot thump twice.
    EXPECT_TRUE(wheel.wasGrounded);
  }
}

}  // namespace
}  // namespace airtime
