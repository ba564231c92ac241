// The garage and the Vehicle Test through `airtime run`, as a player taps through the game: the vehicle picked
// in the menu's garage is the one the next level spawns, and the next start of the game still has it; a stored
// name the garage does not know leaves the level's own vehicle with one log line; a run's --vehicle beats the
// garage; the menu opens the Vehicle Test, whose button goes back to the menu.
#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/airtime_process.h"
#include "support/files.h"

namespace airtime {
namespace {

using nlohmann::json;

class GarageRun : public testing::Test {
 protected:
  // The privacy consent is given, so the game goes on to the title 2 s after it starts.
  GarageRun() { writeSettings(json::object()); }

  // Runs `scene` with the keys for `seconds`; the report, or null on failure. The output is kept in output_.
  json run(const std::string& scene, const json& keys, double seconds, const std::string& extra = "") {
    std::filesystem::path inputs = data_.path() / "inputs.json";
    std::filesystem::path report = data_.path() / "report.json";
    writeBytes(inputs, json{{"keys", keys}}.dump());
    ProcessOutcome o = runAirtime("run --scene \"" + scene + "\" --seconds " + std::to_string(seconds) + " --inputs " +
                                  inputs.string() + " --report " + report.string() + " --data-dir " +
                                  data_.path().string() + " " + extra);
    output_ = o.output;
    EXPECT_EQ(o.exitCode, 0) << o.output;
    if (o.exitCode != 0) return nullptr;
    return json::parse(readBytes(report));
  }
  void writeSettings(json values) {
    values["YinSi"] = {{"int", 1}};
    writeBytes(data_.path() / "settings.json", json{{"format", 1}, {"values", values}}.dump());
  }
  void storeGarageVehicle(const std::string& name) { writeSettings({{"garage.vehicle", {{"text", name}}}}); }
  json storedGarageVehicle() {
    return json::parse(readBytes(data_.path() / "settings.json"))["values"].value("garage.vehicle", json());
  }
  // Lines of the run's output that the garage wrote.
  std::vector<std::string> garageLines() const {
    std::vector<std::string> lines;
    std::istringstream in(output_);
    for (std::string line; std::getline(in, line);)
      if (line.find("garage: ") != std::string::npos) lines.push_back(line);
    return lines;
  }

  TempDir data_;
  std::string output_;
};

// The vehicles driven in each scene, and the states of the named machine there, in order, without repeats.
struct Seen {
  std::vector<std::string> scenes;
  std::map<std::string, std::vector<std::string>> vehicles;
  std::map<std::string, std::vector<std::string>> states;
};

Seen seen(const json& samples, const std::string& machine) {
  Seen s;
  auto note = [](std::vector<std::string>& list, const std::string& value) {
    if (list.empty() || list.back() != value) list.push_back(value);
  };
  for (const json& sample : samples) {
    std::string scene = sample["flow"]["scene"];
    note(s.scenes, scene);
    if (!sample["vehicle"].is_null()) note(s.vehicles[scene], sample["vehicle"]["name"]);
    if (sample["flow"]["states"].contains(machine)) note(s.states[scene], sample["flow"]["states"][machine]);
  }
  return s;
}

TEST_F(GarageRun, TheVehiclePickedInTheGarageDrivesTheNextLevelAndIsStillPickedAtTheNextStart) {
  json keys = json::array({{{"t", 0}},
                           {{"t", 3.0}, {"clicks", {"StartButton"}}},
                           {{"t", 4.0}, {"clicks", {"GarageButton"}}},
                           {{"t", 4.5}, {"clicks", {"Monster Truck Picture"}}},
                           {{"t", 5.0}, {"clicks", {"GarageBackButton"}}},
                           {{"t", 5.5}, {"clicks", {"Proving Ground Picture"}}},
                           {{"t", 6.0}, {"clicks", {"OpenButton"}}}});
  json report = run("0", keys, 8.0, "--track \"Garage Label\"");
  ASSERT_FALSE(report.is_null());
  Seen first = seen(report["samples"], "Garage");
  EXPECT_THAT(first.scenes, testing::ElementsAre("Start", "Main Title", "Menu", "Proving Ground"));
  EXPECT_THAT(first.states["Menu"], testing::ElementsAre("Closed", "Open", "Closed"));
  EXPECT_THAT(first.vehicles["Proving Ground"], testing::ElementsAre("Monster Truck"));
  EXPECT_EQ(storedGarageVehicle(), json({{"text", "Monster Truck"}}));
  EXPECT_TRUE(garageLines().empty()) << output_;

  // The next start: the garage's button names the truck, and the level the menu brings back picked spawns it.
  json again = run("0", json::array({{{"t", 0}}, {{"t", 3.0}, {"clicks", {"StartButton"}}},
                                     {{"t", 4.0}, {"clicks", {"OpenButton"}}}}),
                   5.5, "--track \"Garage Label\"");
  ASSERT_FALSE(again.is_null());
  std::string labelInMenu;
  for (const json& s : again["samples"])
    if (s["flow"]["scene"] == "Menu") labelInMenu = s["tracked"]["Garage Label"].value("text", "");
  EXPECT_EQ(labelInMenu, "Garage: Monster Truck");
  EXPECT_THAT(seen(again["samples"], "Garage").vehicles["Proving Ground"], testing::ElementsAre("Monster Truck"));
}

TEST_F(GarageRun, ARunsVehicleBeatsTheGarageAndANameTheGarageLacksLeavesTheLevelsOwnWithOneLogLine) {
  struct Case {
    const char* stored;
    const char* scene;
    const char* extra;
    const char* driven;
    std::size_t garageLines;
  } cases[] = {
      {"Monster Truck", "Proving Ground", "", "Monster Truck", 0},
      {"Tank", "Ridge Run", "", "Tank", 0},
      {"Monster Truck", "Proving Ground", "--vehicle Bike", "Bike", 0},
      {"Monster Truck", "Ridge Run", "--vehicle \"Double Bus\"", "Double Bus", 0},
      {"Hover Car", "Proving Ground", "", "RWD Car", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " in " + c.scene + " " + c.extra);
    storeGarageVehicle(c.stored);
    json report = run(c.scene, json::array(), 0.5, c.extra);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["final"]["vehicle"]["name"], c.driven);
    std::vector<std::string> lines = garageLines();
    ASSERT_EQ(lines.size(), c.garageLines) << output_;
    if (c.garageLines) {
      EXPECT_THAT(lines[0], testing::HasSubstr("garage: the stored vehicle \"Hover Car\" is none of the garage's; "
                                               "Proving Ground drives its own (RWD Car)"));
    }
  }
}

TEST_F(GarageRun, TheMenuOpensTheVehicleTestAndItsButtonGoesBackToTheMenu) {
  storeGarageVehicle("Monster Truck");  // the debug menu's buttons choose there, not the garage
  json keys = json::array({{{"t", 0}},
                           {{"t", 3.0}, {"clicks", {"StartButton"}}},
                           {{"t", 4.0}, {"clicks", {"VehicleTestButton"}}},
                           {{"t", 5.0}, {"guiClicks", {"RWD Car"}}},
                           {{"t", 6.0}, {"clicks", {"TestMenuButton"}}}});
  json report = run("0", keys, 7.0);
  ASSERT_FALSE(report.is_null());
  Seen s = seen(report["samples"], "Vehicle Test Flow");
  EXPECT_THAT(s.scenes, testing::ElementsAre("Start", "Main Title", "Menu", "Vehicle Test", "Menu"));
  EXPECT_THAT(s.vehicles["Vehicle Test"], testing::ElementsAre("RWD Car"));
  int index = -1;
  for (const json& sample : report["samples"])
    if (sample["flow"]["scene"] == "Vehicle Test") index = sample["flow"]["index"];
  EXPECT_EQ(index, 5);
  EXPECT_THAT(output_, testing::HasSubstr("LoadLevel: Vehicle Test"));
}

}  // namespace
}  // namespace airtime
