// Runs a scene (the Proving Ground unless named) through `airtime run` with timed input keys, as the
// scenario tests do.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"

namespace airtime {

// Writes keys as the input file in data, runs the scene for seconds of game time with the extra arguments
// (a --spawn, --set, --track ...), and returns the report's samples. A failed run fails the current test.
nlohmann::json runProvingGround(const TempDir& data, const nlohmann::json& keys, double seconds,
                                const std::string& extraArgs = "");
nlohmann::json runScene(const std::string& scene, const TempDir& data, const nlohmann::json& keys, double seconds,
                        const std::string& extraArgs = "");
// The keys of a level's recorded route, tests/data/routes/ROUTE.json.
nlohmann::json routeKeys(const std::string& route);

}  // namespace airtime
