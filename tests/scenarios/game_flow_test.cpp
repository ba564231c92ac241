// The whole game through `airtime run --scene 0` with clicks, as a player taps through it: the consent panel
// (given before, so it goes on to the title after 2 s), the title, the menu, Ridge Run picked and opened,
// driven to its finish along its recorded route, the level-end screen, the next level (Canyon Leap); and the next start of the game finds the menu
// scrolled to the level opened last, from the settings the first one left.
#include <gmock/gmock.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "hud/readout_format.h"
#include "support/airtime_process.h"
#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

class GameFlow : public testing::Test {
 protected:
  // The player consented on an earlier start.
  GameFlow() { writeBytes(data_.path() / "settings.json", R"({"format": 1, "values": {"YinSi": {"int": 1}}})"); }

  // Runs the game from scene 0 (or the scene named) with the keys for `seconds`; the report's samples, or an
  // empty list on failure.
  json play(const json& keys, double seconds, const std::string& extra = "", const std::string& scene = "0") {
    std::filesystem::path inputs = data_.path() / "inputs.json";
    std::filesystem::path report = data_.path() / "report.json";
    writeBytes(inputs, json{{"keys", keys}}.dump());
    ProcessOutcome o = runAirtime("run --scene \"" + scene + "\" --seconds " + std::to_string(seconds) + " --inputs " + inputs.string() +
                                  " --report " + report.string() + " --data-dir " + data_.path().string() + " " + extra);
    EXPECT_EQ(o.exitCode, 0) << o.output;
    if (o.exitCode != 0) return json::array();
    return json::parse(readBytes(report))["samples"];
  }
  int storedMenuIndex() {
    json settings = json::parse(readBytes(data_.path() / "settings.json"));
    return settings["values"]["levelIndex_Menu"]["int"].get<int>();
  }

  TempDir data_;
};

// The scenes the samples pass through, and each scene's states of the named machine, in order, without repeats.
struct Passage {
  std::vector<std::string> scenes;
  std::vector<int> indices;
  std::map<std::string, std::vector<std::string>> states;
};

Passage passage(const json& samples, const std::string& machine) {
  Passage p;
  for (const json& s : samples) {
    const json& flow = s["flow"];
    std::string scene = flow["scene"];
    if (p.scenes.empty() || p.scenes.back() != scene) {
      p.scenes.push_back(scene);
      p.indices.push_back(flow["index"]);
    }
    if (!flow["states"].contains(machine)) continue;
    std::vector<std::string>& seen = p.states[scene];
    std::string state = flow["states"][machine];
    if (seen.empty() || seen.back() != state) seen.push_back(state);
  }
  return p;
}

// Ridge Run's recorded route: the keys of a run of the level alone, from its first frame.
json ridgeRunRoute() {
  return routeKeys("ridge_run");
}

// The game from the title through the menu into Ridge Run; then Ridge Run driven to its finish along its recorded
// route, the level-end screen and on to the next level. (The route replays the level as a run of the level alone
// drove it, so the drive is a run of the level; opened from the menu, the same keys would drive a car that does
// not start on exactly the same frame.)
TEST_F(GameFlow, FromTheTitleThroughTheMenuToTheEndOfRidgeRunAndOnToTheNextLevel) {
  json opening = play(json::array({{{"t", 0}},
                                   {{"t", 3.0}, {"clicks", {"StartButton"}}},
                                   {{"t", 4.0}, {"clicks", {"Ridge Run Picture"}}},
                                   {{"t", 4.5}, {"clicks", {"OpenButton"}}}}),
                      6.0);
  ASSERT_FALSE(opening.empty());
  Passage menu = passage(opening, "Menu Flow");
  Passage opened = passage(opening, "Level Flow");
  EXPECT_THAT(opened.scenes, testing::ElementsAre("Start", "Main Title", "Menu", "Ridge Run"));
  EXPECT_THAT(opened.indices, testing::ElementsAre(0, 1, 2, 4));
  EXPECT_THAT(menu.states["Menu"], testing::ElementsAre("Choosing", "Ridge Run Picked"));
  EXPECT_THAT(opened.states["Ridge Run"], testing::ElementsAre("Driving"));
  EXPECT_EQ(storedMenuIndex(), 1);  // Ridge Run, the second picture

  json keys = ridgeRunRoute();
  double routeEnd = 0.0;
  for (const json& s : play(keys, 200.0, "", "Ridge Run"))
    if (routeEnd == 0.0 && s["flow"]["states"].value("Level Flow", "") == "Level End") routeEnd = s["t"];
  ASSERT_GT(routeEnd, 0.0) << "the route never reached the finish";
  keys.push_back({{"t", routeEnd + 0.5}, {"accel", 0}, {"brake", 1}});
  keys.push_back({{"t", routeEnd + 2.5}, {"clicks", {"NextButton"}}});
  json samples = play(keys, routeEnd + 4.0,
                      "--track \"Level End Screen\" --track \"Level Name\" --track \"Score Line\" "
                      "--track \"Best Jump Line\" --track \"Flips Line\" --track \"Time Line\"",
                      "Ridge Run");
  ASSERT_FALSE(samples.empty());
  Passage level = passage(samples, "Level Flow");
  EXPECT_THAT(level.scenes, testing::ElementsAre("Ridge Run", "Canyon Leap"));
  EXPECT_THAT(level.indices, testing::ElementsAre(4, 8));
  EXPECT_THAT(level.states["Ridge Run"], testing::ElementsAre("Driving", "Level End"));
  EXPECT_THAT(level.states["Canyon Leap"], testing::ElementsAre("Driving"));

  // The level ends as the car reaches the finish gate at (540, 0, 160), and the level-end screen shows then, with
  // the run: the longest jump the display showed on the way, the score and the time since the level began.
  bool ended = false;
  double startedAt = -1.0;
  int longestJump = 0;  // yards, as the display's stunt line read
  const std::string jumpLabel = "跳跃： ";
  for (const json& s : samples) {
    if (s["flow"]["scene"] != "Ridge Run" || s["vehicle"].is_null()) continue;
    if (startedAt < 0.0) startedAt = s["t"];
    bool atEnd = s["flow"]["states"]["Level Flow"] == "Level End";
    if (!s["hud"].is_null()) {
      std::string stunt = s["hud"]["stunt"];
      if (stunt.starts_with(jumpLabel)) longestJump = std::max(longestJump, std::stoi(stunt.substr(jumpLabel.size())));
    }
    if (atEnd && !ended) {
      SCOPED_TRACE(s["t"].get<double>());
      EXPECT_NEAR(s["vehicle"]["position"][0].get<double>(), 540.0, 5.0);
      EXPECT_NEAR(s["vehicle"]["position"][2].get<double>(), 160.0, 4.0);
      EXPECT_FALSE(s["vehicle"]["crashing"].get<bool>());
      EXPECT_TRUE(s["hud"].is_null());  // the driving display goes off
      const json& t = s["tracked"];
      EXPECT_EQ(t["Level Name"]["text"], "Ridge Run");
      EXPECT_EQ(t["Score Line"]["text"], "Score: " + formatThousands(s["vehicle"]["score"].get<double>()));
      EXPECT_GE(longestJump, 15);  // the jumps were flown
      EXPECT_EQ(t["Best Jump Line"]["text"], "Best jump: " + std::to_string(longestJump) + " yds");
      EXPECT_EQ(t["Flips Line"]["text"], "Flips: 0");
      std::string time = t["Time Line"]["text"];  // "Time: 1:16.4"
      ASSERT_EQ(time.substr(0, 6), "Time: ");
      std::size_t colon = time.find(':', 6);
      ASSERT_NE(colon, std::string::npos) << time;
      double seconds = std::stod(time.substr(6, colon - 6)) * 60.0 + std::stod(time.substr(colon + 1));
      EXPECT_NEAR(seconds, s["t"].get<double>() - startedAt, 0.25);
    }
    ended = ended || atEnd;
    EXPECT_EQ(s["tracked"]["Level End Screen"]["active"], atEnd) << s["t"];
  }
  EXPECT_TRUE(ended);

  // The next start of the game: the menu comes back scrolled to Ridge Run's picture, picked again.
  json again = play(json::array({{{"t", 0}}, {{"t", 3.0}, {"clicks", {"StartButton"}}}}), 4.0,
                    "--track \"Ridge Run Picture\" --track \"Proving Ground Picture\"");
  ASSERT_FALSE(again.empty());
  const json& last = again.back();
  EXPECT_EQ(last["flow"]["scene"], "Menu");
  EXPECT_EQ(last["flow"]["states"]["Menu Flow"], "Ridge Run Picked");
  // Ridge Run's picture stands where the first picture stood in the scene (80 px from the left); the first is
  // scrolled off to the left.
  EXPECT_FLOAT_EQ(last["tracked"]["Ridge Run Picture"]["screenRect"][0].get<float>(), 80.0f);
  EXPECT_LT(last["tracked"]["Proving Ground Picture"]["screenRect"][0].get<float>(), 0.0f);
}

// The pause screen's ad lets game time run until the interstitial has been asked for, then stops it at 1.2 s;
// a screen resumed before then leaves the game running.
TEST_F(GameFlow, ThePauseScreenStopsGameTimeAndStillTakesItsKeys) {
  std::filesystem::path inputs = data_.path() / "inputs.json";
  std::filesystem::path report = data_.path() / "report.json";
  writeBytes(inputs, R"({"keys": [{"t": 0, "accel": 1}, {"t": 1.0, "clicks": ["PauseButton"]},
                                   {"t": 1.5, "clicks": ["ResumeButton"]}, {"t": 3.0, "clicks": ["PauseButton"]},
                                   {"t": 5.0, "clicks": ["ResumeButton"]}, {"t": 5.5, "clicks": ["PauseButton"]},
                                   {"t": 7.0, "clicks": ["PauseMenuButton"]}]})");
  ProcessOutcome o = runAirtime("run --scene \"Ridge Run\" --seconds 7.5 --inputs " + inputs.string() + " --report " +
                                report.string() + " --data-dir " + data_.path().string());
  ASSERT_EQ(o.exitCode, 0) << o.output;
  json samples = json::parse(readBytes(report))["samples"];
  std::vector<std::string> seen;  // scene, state and time scale, each change once
  double frozenZ = -1.0;
  for (const json& s : samples) {
    const json& flow = s["flow"];
    std::string state = flow["states"].value("Level Flow", std::string("-"));
    int timeScale = flow["timeScale"].get<int>();
    std::string now = flow["scene"].get<std::string>() + " " + state + " " + std::to_string(timeScale);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    // While game time stands still, so does the car.
    if (state == "Paused" && timeScale == 0 && s["t"].get<double>() < 5.0) {
      double z = s["vehicle"]["position"][2];
      if (frozenZ < 0.0) frozenZ = z;
      EXPECT_EQ(z, frozenZ);
    }
  }
  EXPECT_GT(frozenZ, 0.0);
  EXPECT_THAT(seen, testing::ElementsAre("Ridge Run Driving 1", "Ridge Run Paused 1", "Ridge Run Driving 1",
                                         "Ridge Run Paused 1", "Ridge Run Paused 0", "Ridge Run Driving 1",
                                         "Ridge Run Paused 1", "Ridge Run Paused 0", "Menu - 1"));
}

TEST_F(GameFlow, AClickOnAButtonTheSceneLacksEndsTheRunInOneLine) {
  std::filesystem::path inputs = data_.path() / "inputs.json";
  struct {
    const char* keys;
    const char* error;
  } cases[] = {
      {R"({"keys": [{"t": 0.5, "clicks": ["OpenButton"]}]})",
       "airtime: the input file clicks \"OpenButton\", but scene \"Start\" has no button of that name\n"},
      {R"({"keys": [{"t": 0, "clicks": "StartButton"}]})", "/keys/0/clicks: expected a list of button names\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    writeBytes(inputs, c.keys);
    std::filesystem::path report = data_.path() / "report.json";
    std::filesystem::remove(report);
    ProcessOutcome o = runAirtime("run --scene 0 --seconds 1 --inputs " + inputs.string() + " --report " +
                                  report.string() + " --data-dir " + data_.path().string());
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_THAT(o.output, testing::EndsWith(c.error));
    EXPECT_FALSE(std::filesystem::exists(report));
  }
}

}  // namespace
}  // namespace airtime
