// The level-select menu offers the game's levels in their order, easiest first: a tap on each level's picture
// and then Open plays that level and stores its place in the row, which is how the menu finds it again. A level
// the build list does not hold yet leaves the menu as it was, that level still picked, so the menu stays usable.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/proving_ground_run.h"

namespace airtime {
namespace {

using nlohmann::json;

const char* const kLevels[] = {"Proving Ground", "Ridge Run",     "Canyon Leap", "Lagoon Crossing",
                               "Spike Gauntlet", "Drift Harbour", "Hill Country", "Grand Tour"};

std::set<std::string> scenesInTheBuild() {
  json build = json::parse(readBytes(std::filesystem::path(AIRTIME_ASSET_DIR) / "build.json"));
  std::set<std::string> names;
  for (const json& scene : build["scenes"]) names.insert(scene["name"].get<std::string>());
  return names;
}

TEST(LevelSelect, EachPictureOpensItsLevelAndStoresItsPlaceInTheRow) {
  std::set<std::string> built = scenesInTheBuild();
  for (int place = 0; place < static_cast<int>(std::size(kLevels)); ++place) {
    std::string level = kLevels[place];
    SCOPED_TRACE(level);
    TempDir data;
    json samples = runScene("Menu", data,
                            json::array({{{"t", 0.5}, {"clicks", {level + " Picture"}}},
                                         {{"t", 1.0}, {"clicks", {"OpenButton"}}}}),
                            2.0);
    ASSERT_FALSE(samples.empty());
    const json& last = samples.back()["flow"];
    if (built.count(level)) {
      EXPECT_EQ(last["scene"], level);
    } else {
      EXPECT_EQ(last["scene"], "Menu");
      EXPECT_EQ(last["states"]["Menu Flow"], level + " Picked");
    }
    json settings = json::parse(readBytes(data.path() / "settings.json"));
    EXPECT_EQ(settings["values"]["levelIndex_Menu"]["int"], place);
  }
}

}  // namespace
}  // namespace airtime
