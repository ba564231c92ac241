// Drift Harbour's drift field pays: driven along the level's route (tests/data/routes/drift_harbour.json), the
// RWD Car slides round the field's cone islands with the hand brake, and there the drift counts (the stunt
// line names it), its length grows and the score rises, as a player on the field would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

// The field's asphalt (x and z, metres), as scripts/make_level_drift_harbour.py lays it.
constexpr double kFieldWest = 120, kFieldEast = 240, kFieldSouth = -40, kFieldNorth = 80;

bool onTheField(const json& s) {
  const json& p = s["vehicle"]["position"];
  double x = p[0].get<double>(), z = p[2].get<double>();
  return x > kFieldWest && x < kFieldEast && z > kFieldSouth && z < kFieldNorth;
}

TEST(DriftHarbour, TheRouteDriftsRoundTheDriftFieldAndTheDriftScores) {
  TempDir data;
  json samples = runScene("Drift Harbour", data, routeKeys("drift_harbour"), 60.0, "\"--vehicle\" \"RWD Car\"");
  ASSERT_FALSE(samples.empty());

  double scoreOnArrival = -1, scoreOnLeaving = -1, longestDrift = 0;
  bool namedOnTheStuntLine = false;
  for (const json& s : samples) {
    if (!onTheField(s)) {
      if (scoreOnArrival >= 0 && scoreOnLeaving < 0) scoreOnLeaving = s["vehicle"]["score"].get<double>();
      continue;
    }
    if (scoreOnArrival < 0) scoreOnArrival = s["vehicle"]["score"].get<double>();
    if (s["vehicle"]["driftingActual"].get<bool>()) longestDrift = std::max(longestDrift, s["vehicle"]["driftDist"].get<double>());
    namedOnTheStuntLine = namedOnTheStuntLine || s["hud"]["stunt"].get<std::string>().starts_with("漂移");
  }
  ASSERT_GE(scoreOnArrival, 0) << "the route never reached the drift field";
  ASSERT_GE(scoreOnLeaving, 0) << "the route never left the drift field";
  EXPECT_GT(longestDrift, 10.0) << "metres of one drift on the field";
  EXPECT_TRUE(namedOnTheStuntLine);
  // The route's drifts pay about 55 points here (with no drift scoring nothing at all); the mark leaves a little
  // room for a recording that slides less.
  EXPECT_GT(scoreOnLeaving, scoreOnArrival + 50.0) << "points the field paid";
}

}  // namespace
}  // namespace airtime
