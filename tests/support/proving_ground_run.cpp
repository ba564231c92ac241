/*
 * Runs the airtime program as a child process and turns its report into JSON samples for the
 * calling test. The input keys and the report travel through files in the caller's scratch folder.
 */
#include "support/proving_ground_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/airtime_process.h"

namespace airtime {

nlohmann::json runProvingGround(const TempDir& data, const nlohmann::json& keys, double seconds,
                                const std::string& extraArgs) {
  return runScene("Proving Ground", data, keys, seconds, extraArgs);
}

nlohmann::json runScene(const std::string& scene, const TempDir& data, const nlohmann::json& keys, double seconds,
                        const std::string& extraArgs) {
  std::filesystem::path inputs = data.path() / "inputs.json";
  std::filesystem::path report = data.path() / "report.json";
  writeBytes(inputs, nlohmann::json{{"keys", keys}}.dump());
  // The scene name is quoted because it can hold a space, as "Proving Ground" does.
  std::string args = "run --scene \"" + scene + "\" --seconds " + std::to_string(seconds) + " --inputs " +
                     inputs.string() + " --report " + report.string() + " --data-dir " + data.path().string() +
                     " " + extraArgs;
  ProcessOutcome o = runAirtime(args);
  EXPECT_EQ(o.exitCode, 0) << o.output;
  // EXPECT_EQ does not leave the function, so this return keeps a failed run from reaching the
  // parser; the caller gets an empty array.
  if (o.exitCode != 0) return nlohmann::json::array();
  return nlohmann::json::parse(readBytes(report))["samples"];
}

nlohmann::json routeKeys(const std::string& route) {
  return nlohmann::json::parse(readBytes(std::filesystem::path(AIRTIME_TEST_DATA_DIR) / "routes" / (route + ".json")))["keys"];
}

}  // namespace airtime
