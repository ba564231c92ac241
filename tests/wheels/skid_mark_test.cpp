// Skid marks of a wheel on a settled car: the strip's segments, its following edge, the tail fade and trim, the
// split at a tyre change or a new ground object, marks on moving objects, and the screech; and the marks and
// screech of a car whose wheels decide their own slides.
#include <gtest/gtest.h>

#include <memory>

#include "game_components.h"
#include "platform/math_expect.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/world.h"
#include "wheels/tire_mark_script.h"
#include "wheels/wheel_fixture.h"

namespace airtime {
namespace {

// The mark template and the control hub's mark settings, as a scene gives them.
class MarkedGround : public WheelTest {
 protected:
  void SetUp() override {
    writeAsset("materials/mark.material.json", R"({"blendMode": "Transparent"})");
    writeAsset("materials/rim.material.json", R"({"blendMode": "Transparent", "colors": {"_Color": [0.3, 0.3, 0.3, 1]}})");
    writeAsset("templates/mark.json", R"({"template": "Mark", "root": {"name": "Skid Mark", "components": [
                 {"type": "MeshFilter"}, {"type": "MeshRenderer", "material": "@materials/mark.material.json"},
                 {"type": "TireMarkScript", "rimMaterial": "@materials/rim.material.json"}]}})");
    registerGameComponents(engine().registry());
    hub().tireMark = const_cast<Node*>(&engine().assets().templateAt("templates/mark.json"));
    hub().tireMarkLength = 100;
    hub().tireMarkQuality = 10;
    hub().tireMarkTime = 10000;
  }
};

class SkidMarks : public MarkedGround {
 protected:
  void SetUp() override {
    MarkedGround::SetUp();
    car_ = settledCar();
    wheel_ = car_.visuals[2];
    // The tests decide the slides themselves: the wheel's own physics step, which would decide them too, is off.
    wheel_->setEnabled(false);
    wheel_->wheelScript = car_.roles[2];
    car_.roles[2]->width = 0.1f;
    car_.roles[2]->rimWidth = 0.06f;
    wheel_->fixedDelta = 1.0f;
    auto& source = wheel_->node().addComponent<AudioSource>();
    source.clip = &screechClip_;
    source.loop = true;
    wheel_->screech = source;
    wheel_->screechClip = &screechClip_;
    wheel_->rimScrape = &rimClip_;
    // The car slides sideways to the right.
    car_.body->setVelocity({4, 0, 0});
    car_.controller->sideSpeed = 4.0f;
    car_.controller->forwardSpeed = 0.0f;
  }

  // One physics step of the wheel as its own step ends: the segment countdown, then the mark.
  void step(bool skidding, float slip = 0.3f, Collider* ground = nullptr) {
    wheel_->skidTimer = std::max(0.0f, wheel_->skidTimer - wheel_->fixedDelta);
    wheel_->skidding = skidding;
    wheel_->slip = slip;
    WheelHit hit;
    car_.wheels[2]->getGroundHit(hit);
    if (ground) hit.collider = ground;
    wheel_->updateSkidMark(hit);
  }
  // Steps until the current mark holds this many pairs.
  void slideTo(int pairs, float slip = 0.3f) {
    while (static_cast<int>(mesh().vertices().size()) < pairs * 2) step(true, slip);
  }

  Node& mark() const { return *wheel_->curMark; }
  Mesh& mesh() const { return *mark().getComponent<MeshFilter>()->mesh(); }
  TireMarkScript& markScript(Node& m) const { return *m.getComponent<TireMarkScript>(); }

  AudioClip screechClip_{"screech", std::vector<float>(44100, 0.1f), 44100};
  AudioClip rimClip_{"rim", std::vector<float>(22050, 0.1f), 44100};
  TestVehicle car_;
  CarWheelScript* wheel_ = nullptr;
};

TEST_F(SkidMarks, TheFirstSegmentHasTwoVerticesAndNoTrianglesTheSecondShowsTheStrip) {
  step(true);
  ASSERT_TRUE(wheel_->curMark);
  EXPECT_EQ(mesh().vertices().size(), 2u);
  EXPECT_TRUE(mesh().triangles().empty());
  for (int i = 0; i < 10; ++i) step(true);
  EXPECT_EQ(mesh().vertices().size(), 4u);
  EXPECT_EQ(mesh().triangles(), (std::vector<int>{2, 0, 1, 2, 1, 3}));
  EXPECT_EQ(mesh().uv(), (std::vector<Vector2>{{0, 0}, {1, 1}, {0, 1}, {1, 0}}));
  // Sliding right, the first edge of a pair lies behind the wheel's path and the strip faces up.
  mesh().recalculateNormals();
  EXPECT_GT(mesh().normals()[0].y, 0.99f);
}

TEST_F(SkidMarks, TheMarkHangsOnTheGroundObjectJustAboveTheContact) {
  step(true);
  Node* track = world().findByName("Track");
  EXPECT_EQ(mark().parent(), track);
  WheelHit hit;
  car_.wheels[2]->getGroundHit(hit);
  Vector3 middle = mark().transformPoint((mesh().vertices()[0] + mesh().vertices()[1]) * 0.5f);
  EXPECT_TRUE(test::isNear(middle, hit.point + Vector3{0, 0.02f, 0}, 1e-4f));
  // Half the tyre's width either side at the slowest slide factor of an intact tyre (0.7).
  EXPECT_NEAR(distance(mesh().vertices()[0], mesh().vertices()[1]), 2 * 0.1f * 0.7f, 1e-5f);
}

TEST_F(SkidMarks, SegmentIntervalAndFollowingEdgeDependOnTheQuality) {
  struct {
    int quality;
    int steps;
    std::size_t pairs;
    bool follows;  // the newest pair sits ahead of the contact, moved with the slide
  } cases[] = {
      {10, 21, 3, true},
      {0, 5, 5, false},
      {3, 7, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality);
    hub().tireMarkQuality = c.quality;
    for (int i = 0; i < c.steps; ++i) step(true);
    EXPECT_EQ(mesh().vertices().size(), c.pairs * 2);
    // The car stands still while it slides along +x (its right): following moves the newest edge 0.02 ×
    // fixedDelta × the slide that way from where the first pair was laid (the first pair is never moved).
    const auto& v = mesh().vertices();
    Vector3 newest = (v[v.size() - 1] + v[v.size() - 2]) * 0.5f;
    Vector3 first = (v[0] + v[1]) * 0.5f;
    EXPECT_NEAR(newest.x - first.x, c.follows ? 0.08f : 0.0f, 1e-4f);
    step(false);
  }
}

TEST_F(SkidMarks, ShortLengthsCountAsThirtyForTheTailFadeAndTrim) {
  struct {
    int length;
    int marked;  // L
  } cases[] = {{10, 30}, {30, 30}, {45, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tireMarkLength " << c.length);
    hub().tireMarkLength = c.length;
    hub().tireMarkQuality = 0;
    for (int pairs = 1; pairs <= c.marked + 5; ++pairs) {
      step(true);
      ASSERT_EQ(mesh().vertices().size(), static_cast<std::size_t>(pairs) * 2);
      EXPECT_EQ(wheel_->fading, pairs > c.marked - 10) << pairs << " pairs";
      int trimmed = std::max(0, pairs - c.marked);
      EXPECT_EQ(wheel_->alphaLength, 2 * trimmed) << pairs << " pairs";
      EXPECT_EQ(mesh().triangles().size(), static_cast<std::size_t>(6 * (pairs - 1 - trimmed))) << pairs << " pairs";
    }
    // At L = 30 the 29 newest segments stay visible.
    if (c.marked == 30) {
      EXPECT_EQ(mesh().triangles().size() / 6, 29u);
    }
    step(false);
  }
}

TEST_F(SkidMarks, TheTailRampNeverMakesAPairMoreOpaque) {
  struct {
    float slip;
  } cases[] = {{0.5f}, {0.02f}};
  const float ramp[] = {0, 0.01f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slip " << c.slip);
    hub().tireMarkLength = 30;
    hub().tireMarkQuality = 0;
    for (int i = 0; i < 40; ++i) step(true, c.slip);
    const auto& colors = mesh().colors();
    // The last pass ramped the tail and then trimmed it, moving alphaLength on by one pair.
    std::size_t tail = static_cast<std::size_t>(wheel_->alphaLength) - 2;
    for (std::size_t k = 0; k < 22; ++k) {
      EXPECT_FLOAT_EQ(colors[tail + k].a, std::min(ramp[k / 2], c.slip)) << "tail vertex " << k;
      EXPECT_EQ(colors[tail + k].r, 1.0f);
    }
    EXPECT_FLOAT_EQ(colors.back().a, c.slip);
    // Pairs behind the tail passed the ramp's transparent end on earlier passes and stay transparent.
    for (std::size_t i = 0; i < tail; ++i) EXPECT_FLOAT_EQ(colors[i].a, 0.0f);
    step(false);
  }
}

TEST_F(SkidMarks, AFullMarkEndsAndTheNextStepStartsAFreshOne) {
  hub().tireMarkLength = 30;
  hub().tireMarkQuality = 0;
  Ref<Node> first = wheel_->curMark;
  std::size_t largest = 0;
  for (int i = 0; i < 400 && (!first || wheel_->curMark == first); ++i) {
    step(true);
    if (!first) first = wheel_->curMark;
    if (wheel_->curMark == first) largest = mesh().vertices().size();
  }
  EXPECT_TRUE(markScript(*first).done);
  EXPECT_EQ(first->getComponent<MeshFilter>()->mesh()->vertices().size(), 2u * (10 * 30 + 2));
  EXPECT_LE(largest, 2u * (10 * 30 + 2));
  step(true);
  ASSERT_TRUE(wheel_->curMark);
  EXPECT_EQ(mesh().vertices().size(), 2u);
}

TEST_F(SkidMarks, ATyreChangeEndsTheMarkAndTheNextUsesTheOtherMaterialWidthAndSound) {
  struct {
    bool poppedFirst;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.poppedFirst ? "repaired mid-slide" : "popped mid-slide");
    wheel_->popped = c.poppedFirst;
    step(true);
    for (int i = 0; i < 10; ++i) step(true);
    Ref<Node> before = wheel_->curMark;
    wheel_->popped = !c.poppedFirst;
    for (int i = 0; i < 10; ++i) step(true);
    EXPECT_TRUE(markScript(*before).done) << "ended in the step of the change";
    EXPECT_FALSE(wheel_->curMark);
    step(true);
    ASSERT_TRUE(wheel_->curMark);
    bool rim = !c.poppedFirst;
    Material* material = mark().getComponent<MeshRenderer>()->material();
    EXPECT_EQ(material == markScript(mark()).rimMaterial.get(), rim);
    EXPECT_EQ(wheel_->screech->clip.get(), rim ? &rimClip_ : &screechClip_);
    EXPECT_FLOAT_EQ(wheel_->width, rim ? 0.06f : 0.1f);
    step(false);
  }
}

TEST_F(SkidMarks, SlidingOntoAnotherColliderEndsTheMarkAndTheNextHangsOnTheNewOne) {
  Node& plank = world().createNode("Plank");
  plank.setPosition({0, -10, 0});
  auto& plankCollider = plank.addComponent<BoxCollider>();
  hub().tireMarkQuality = 0;
  step(true);
  step(true);
  Ref<Node> before = wheel_->curMark;
  step(true, 0.3f, &plankCollider);
  EXPECT_TRUE(markScript(*before).done);
  EXPECT_EQ(before->getComponent<MeshFilter>()->mesh()->vertices().size(), 6u) << "the last pair is still added";
  step(true, 0.3f, &plankCollider);
  ASSERT_TRUE(wheel_->curMark);
  EXPECT_EQ(mark().parent(), &plank);
  EXPECT_EQ(wheel_->curTireObj.get(), &plank);
}

TEST_F(SkidMarks, AMarkOnAMovingObjectMovesWithItAndNewPairsLeadByOneStepOfItsMotion) {
  Node& platform = world().createNode("Platform");
  platform.setPosition({0, -0.5f, 0});
  auto& deck = platform.addComponent<BoxCollider>();
  hub().tireMarkQuality = 0;
  step(true, 0.3f, &deck);
  step(true, 0.3f, &deck);
  Vector3 still = mesh().vertices()[2];
  step(false);

  car_.controller->otherVelocity = {0, 0, 3};
  step(true, 0.3f, &deck);
  step(true, 0.3f, &deck);
  EXPECT_TRUE(test::isNear(mesh().vertices()[2] - still, {0, 0, 0.03f}, 1e-5f));
  Vector3 before = mark().transformPoint(mesh().vertices()[0]);
  platform.setPosition({2, -0.5f, 5});
  EXPECT_TRUE(test::isNear(mark().transformPoint(mesh().vertices()[0]) - before, {2, 0, 5}, 1e-4f));
}

TEST_F(SkidMarks, AMarkDestroyedWithItsGroundObjectIsGoneForTheWheel) {
  struct {
    bool stillSliding;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stillSliding ? "still sliding" : "slide over");
    hub().tireMarkLength = 30;
    hub().tireMarkQuality = 0;
    Node& platform = world().createNode("Platform");
    auto& deck = platform.addComponent<BoxCollider>();
    for (int i = 0; i < 35; ++i) step(true, 0.3f, &deck);
    ASSERT_TRUE(wheel_->fading);
    world().destroy(platform);
    runFrames(1, 100.0);
    EXPECT_FALSE(wheel_->curMark);
    if (!c.stillSliding) {
      step(false);
      EXPECT_TRUE(wheel_->tireVerts.empty());
      EXPECT_FALSE(wheel_->curTireObj);
      EXPECT_FALSE(wheel_->screech->isPlaying());
    }
    // The next mark starts from scratch either way: no old triangles, no faded tail.
    step(true);
    step(true);
    ASSERT_TRUE(wheel_->curMark);
    EXPECT_EQ(mesh().vertices().size(), 4u);
    EXPECT_EQ(mesh().triangles().size(), 6u);
    EXPECT_EQ(wheel_->alphaLength, 0);
    EXPECT_FALSE(wheel_->fading);
    EXPECT_FLOAT_EQ(mesh().colors()[0].a, 0.3f);
    step(false);
  }
}

TEST_F(SkidMarks, FinishingHandsTheMarkOverAndSilencesTheWheel) {
  world().time().setTimeScale(0.5f);
  for (int i = 0; i < 12; ++i) step(true);
  Ref<Node> drawn = wheel_->curMark;
  step(false);
  EXPECT_TRUE(markScript(*drawn).done);
  EXPECT_FALSE(wheel_->curMark);
  EXPECT_FALSE(wheel_->tireMesh);
  EXPECT_TRUE(wheel_->tireVerts.empty() && wheel_->tireTris.empty() && wheel_->tireuv.empty() && wheel_->tireCol.empty());
  EXPECT_EQ(wheel_->skidTimer, 0.0f);
  EXPECT_FALSE(wheel_->curuv);
  EXPECT_EQ(wheel_->alphaLength, 0);
  EXPECT_FALSE(wheel_->screech->isPlaying());
  EXPECT_FALSE(wheel_->screech->enabled());
  EXPECT_EQ(wheel_->screech->volume, 0.0f);
  EXPECT_EQ(wheel_->screech->pitch, 0.5f);
  EXPECT_EQ(wheel_->targetPitch, 0.5f);
}

TEST_F(SkidMarks, TheScreechStartsAtARandomPointOfItsClipEachTimeFromSilence) {
  std::vector<float> starts;
  for (int i = 0; i < 4; ++i) {
    step(true);
    ASSERT_TRUE(wheel_->screech->isPlaying());
    starts.push_back(wheel_->screech->time());
    step(false);
  }
  for (float t : starts) {
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, screechClip_.length());
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(std::unique(starts.begin(), starts.end()), starts.end()) << "four starts, four places";
}

TEST_F(SkidMarks, ScreechVolumeAndPitchFollowTheSlipAndStayAudibleFarAway) {
  struct {
    float volumeFactor;
    float slip;
    float timeScale;
    float volume;  // from silence: lerp(0, 2 slip, max(0.1, slip)) × max(0.3, 0.9 volumeFactor)
    float pitch;   // lerp(1, 2 slip + 0.5, 0.1) × time scale
  } cases[] = {
      {0.0f, 0.3f, 1.0f, 0.6f * 0.3f * 0.3f, 1.01f},
      {1.0f, 0.3f, 1.0f, 0.6f * 0.3f * 0.9f, 1.01f},
      {1.0f, 0.8f, 0.5f, 1.0f * 0.5f * 0.9f, 1.05f * 0.5f},  // slip is held to 0.5
      {1.0f, 0.05f, 1.0f, 0.1f * 0.1f * 0.9f, 0.96f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "volumeFactor " << c.volumeFactor << " slip " << c.slip);
    world().time().setTimeScale(1.0f);
    step(false);
    wheel_->targetPitch = 1.0f;
    wheel_->screech->volume = 0.0f;
    world().time().setTimeScale(c.timeScale);
    car_.controller->volumeFactor = c.volumeFactor;
    step(true, c.slip);
    EXPECT_NEAR(wheel_->screech->volume, c.volume, 1e-5f);
    EXPECT_NEAR(wheel_->screech->pitch, c.pitch, 1e-5f);
    EXPECT_TRUE(wheel_->screech->enabled());
    EXPECT_LE(wheel_->slip, 0.5f);
    step(false);
  }
}

TEST_F(SkidMarks, WithNoFadeDelayAMarkFadesWhileDrawnButStaysUntilFinished) {
  hub().tireMarkTime = 0;
  hub().delta = 10.0f;
  for (int i = 0; i < 11; ++i) step(true, 0.3f);
  Ref<Node> drawn = wheel_->curMark;
  // 0.3 alpha fades at 0.01 a frame: gone after 30 frames, yet the mark is still being drawn.
  runFrames(40, 100.0);
  ASSERT_TRUE(drawn);
  EXPECT_LE(mesh().colors()[0].a, 0.0f);
  for (int i = 0; i < 10; ++i) step(true, 0.3f);
  EXPECT_LE(mesh().colors()[0].a, 0.0f) << "the wheel carries the faded colours on";
  EXPECT_FLOAT_EQ(mesh().colors().back().a, 0.3f);
  step(false);
  runFrames(31, 100.0);
  EXPECT_FALSE(drawn);
}

// Every wheel with a looping screech of its own (and a rim scrape clip), on a car whose wheels run their own
// physics step.
class RealCarSkidMarks : public MarkedGround {
 protected:
  void SetUp() override {
    MarkedGround::SetUp();
    car_ = settledCar([this](TestVehicle& t) {
      for (CarWheelScript* wheel : t.visuals) {
        wheel->screech = sound(wheel->node(), "Screech");
        wheel->screech->loop = true;
        wheel->rimScrape = &rimClip_;
      }
      for (CarWheelColScript* roles : t.roles) roles->width = 0.1f;
    });
  }
  static std::size_t triangles(const CarWheelScript& wheel) {
    return wheel.curMark ? wheel.curMark->getComponent<MeshFilter>()->mesh()->triangles().size() : 0;
  }

  AudioClip rimClip_{"rim", std::vector<float>(22050, 0.1f), 44100};
  TestVehicle car_;
};

TEST_F(RealCarSkidMarks, AHandBrakeSlideLaysMarksThatGrowAndScreechesWithEachWheelsOwnClip) {
  std::vector<AudioClip*> ownClips;
  for (CarWheelScript* wheel : car_.visuals) ownClips.push_back(wheel->screech->clip.get());
  hub().globalAccel = 1;
  while (car_.forwardSpeed() < 12) step();
  hub().globalAccel = 0;
  hub().globalBrake = 1;  // the rear wheels take the hand brake
  runSeconds(0.3);
  std::size_t early[4];
  for (int i = 0; i < 4; ++i) early[i] = triangles(*car_.visuals[i]);
  runSeconds(0.5);
  for (int i = 2; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "rear wheel " << i);
    CarWheelScript& wheel = *car_.visuals[i];
    ASSERT_TRUE(wheel.curMark);
    // A segment every tenth of a second: five more in half a second, two triangles each.
    EXPECT_GT(early[i], 0u);
    EXPECT_GE(triangles(wheel), early[i] + 4 * 6);
    EXPECT_TRUE(wheel.screech->isPlaying());
    EXPECT_EQ(wheel.screech->clip.get(), ownClips[i]);
    EXPECT_GT(wheel.screech->volume, 0.05f);
  }
  EXPECT_FALSE(car_.visuals[0]->curMark) << "the rolling front wheels leave none";
  EXPECT_FALSE(car_.visuals[0]->screech->isPlaying());
}

}  // namespace
}  // namespace airtime
