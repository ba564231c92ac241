// The display's speed, gear, chain and score read-outs on the game's HUD template, with their shadows.
#include "hud/hud_fixture.h"

namespace airtime {
namespace {

using HudReadouts = HudTest;

// 27.8 metres a second is 100.08 km/h or about 62.2 mph, shown as 100 and 62. On the ground the
// sign is dropped and velMag, 0 in those rows, plays no part. In the air velMag alone counts: the
// forward speed of 3 would read about 11. 5000 would be 18000 km/h, so the read-out stops at 9999.
TEST_F(HudReadouts, SpeedReadsTheGroundSpeedOrInTheAirTheVelocityInTheSceneUnits) {
  struct {
    const char* what;
    bool metric, grounded;
    float forward, side, velMag;
    const char* shown;
  } cases[] = {
      {"metric on the ground", true, true, 27.8f, 0.0f, 0.0f, "100"},
      {"imperial on the ground", false, true, 27.8f, 0.0f, 0.0f, "62"},
      {"sliding sideways", true, true, 3.0f, -27.8f, 0.0f, "100"},
      {"reversing", true, true, -27.8f, 1.0f, 0.0f, "100"},
      {"in the air", true, false, 3.0f, 0.0f, 27.8f, "100"},
      {"too fast to show", true, false, 0.0f, 0.0f, 5000.0f, "9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    vehicle().oneGrounded = c.grounded;
    vehicle().forwardSpeed = c.forward;
    vehicle().sideSpeed = c.side;
    vehicle().velMag = c.velMag;
    HUDScript& hud = showVehicle();
    runFrames(1);
    EXPECT_EQ(textOf(hud, HudText::Speedometer), c.shown);
    EXPECT_EQ(textOf(hud, HudText::SpeedometerShadow), c.shown);
    // Each row gets a display of its own, so no text can be left over from the row before.
    world().destroy(hud.node());
  }
}

// One display serves all rows, so each frame must replace the text of the one before.
TEST_F(HudReadouts, GearShowsReverseNeutralAndNumbers) {
  HUDScript& hud = showVehicle();
  struct {
    int gear;
    const char* shown;
  } cases[] = {{-1, "R"}, {0, "N"}, {3, "3"}};
  for (const auto& c : cases) {
    vehicle().gear = c.gear;
    runFrames(1);
    EXPECT_EQ(textOf(hud, HudText::Gear), c.shown) << c.gear;
    EXPECT_EQ(textOf(hud, HudText::GearShadow), c.shown) << c.gear;
  }
}

// The rows step over the places where a comma is added: none up to 999, one at 12,345 and two at
// 1,234,567. These scores are whole numbers that a float holds exactly, so no digit is lost on the
// way to the text.
TEST_F(HudReadouts, ScoreMatchesTheVehiclesScoreWithThousandsSeparators) {
  HUDScript& hud = showVehicle();
  struct {
    float score;
    const char* shown;
  } cases[] = {{0.0f, "Score: 0"}, {999.0f, "Score: 999"}, {12345.0f, "Score: 12,345"},
               {1234567.0f, "Score: 1,234,567"}};
  for (const auto& c : cases) {
    vehicle().score = c.score;
    runFrames(1);
    EXPECT_EQ(textOf(hud, HudText::TotalScore), c.shown);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(hud, hudShadow(HudText::TotalScore, i)), c.shown);
  }
}

// The points get their " x 2" only if the type is 1 or 3 and the chain is above 0; the first row
// fails on the chain, the last two on the type. The separate chain number has no such condition
// and shows even "x0".
TEST_F(HudReadouts, StuntPointsCarryTheChainOnlyForComboBoostTypesWithAChain) {
  struct {
    int boostType, chain;
    const char* points;
    const char* chainShown;
  } cases[] = {
      {3, 0, "Stunt: 1,250", "x0"},
      {3, 2, "Stunt: 1,250 x 2", "x2"},
      {1, 1, "Stunt: 1,250 x 1", "x1"},
      {0, 2, "Stunt: 1,250", "x2"},
      {2, 5, "Stunt: 1,250", "x5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.boostType << " chain " << c.chain);
    vehicle().boostType = c.boostType;
    vehicle().boostChain = c.chain;
    vehicle().tempScore = 1250.0f;
    HUDScript& hud = showVehicle();
    runFrames(1);
    EXPECT_EQ(textOf(hud, HudText::TempScore), c.points);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(textOf(hud, hudShadow(HudText::TempScore, i)), c.points);
    EXPECT_EQ(textOf(hud, HudText::ChainNumber), c.chainShown);
    EXPECT_EQ(textOf(hud, HudText::ChainNumberShadow), c.chainShown);
    world().destroy(hud.node());
  }
}

TEST_F(HudReadouts, ADisplayWithoutAVehicleLeavesItsTextsAsTheyAre) {
  Node& hudNode = world().instantiate(engine().assets().templateAt("templates/hud.json"));
  // The display is made active by hand, as showVehicle is not used here. If it were inactive,
  // unchanged texts would prove nothing about a display that runs without a vehicle.
  hudNode.setActive(true);
  HUDScript& hud = *hudNode.getComponent<HUDScript>();
  runFrames(3);
  EXPECT_EQ(textOf(hud, HudText::Speedometer), "0");
  EXPECT_EQ(textOf(hud, HudText::TotalScore), "Score: 0");
}

}  // namespace
}  // namespace airtime
