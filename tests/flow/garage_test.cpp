// The garage: the menu's picker storing the vehicle picked at once and showing the stored one, and a level's
// GarageChoice making the stored vehicle the hub's first template, or leaving the level's own with one log
// line when the stored value is none of the garage's names; the set-up faults that fail a file's load.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "game_components.h"
#include "input/control_script.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using nlohmann::json;

// Runs the garage from JSON files written for the test: a list of vehicles, a menu with a picker
// and a level with a hub. The menu and the level share nothing but the setting "garage.vehicle",
// which a click on a picture writes and the next scene load reads. The tests set or click that
// value, open a scene and look at the vehicle spawned, the pictures' alpha, the label or the
// settings file. The last test breaks one file at a time and reads the scene loader's error
// instead.
constexpr const char* kGarageList = R"({"template": "Garage Vehicles", "root": {"name": "Garage Vehicles",
  "components": [{"type": "GarageVehicles", "names": ["Red Car", "Blue Truck"],
                  "templates": ["red_car", "blue_truck"]}]}})";

// Names and templates in the list pair up by index, and so do the picker's pictures: the second
// picture stands for "Blue Truck", made from blue_truck.json.
class Garage : public EngineTest {
 protected:
  void SetUp() override {
    writeAsset("templates/garage_vehicles.json", kGarageList);
    // The slug is only the file's name; the root node carries the display name, which is what
    // driven() reports. "Own Car" is not in the garage's list, so a level that fell back to its
    // own vehicle can be told from one that used the stored name.
    for (auto [slug, name] : {std::pair{"own_car", "Own Car"}, {"red_car", "Red Car"}, {"blue_truck", "Blue Truck"}})
      writeAsset(std::string("templates/") + slug + ".json",
                 std::string(R"({"template": ")") + name + R"(", "root": {"name": ")" + name + R"("}})");
    // GarageChoice sits on the hub's node, since it needs a ControlScript there.
    writeAsset("scenes/level.json", R"({"nodes": [{"name": "Hub", "components": [
      {"type": "ControlScript", "vehicles": ["@templates/own_car.json"], "spawnPointSet": [0, 1, 0]},
      {"type": "GarageChoice"}]}]})");
    // The picker refers to its pictures and label by id, while the tests find the same nodes by
    // name.
    writeAsset("scenes/menu.json", R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "red", "name": "Red Picture", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"id": "blue", "name": "Blue Picture", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"id": "label", "name": "Label", "components": [{"type": "Text"}]},
      {"name": "Picker", "components": [{"type": "GaragePicker", "vehicles": "@templates/garage_vehicles.json",
                                         "pictures": ["red", "blue"], "label": "label", "translucent": 0.4}]}]}]})");
    writeAsset("build.json", R"({"scenes": [{"name": "Level", "file": "scenes/level.json"},
                                            {"name": "Menu", "file": "scenes/menu.json"}]})");
    registerGameComponents(engine().registry());
  }

  // The load takes effect while a frame runs, so the scene's nodes can be looked up only after
  // this returns.
  void open(const char* scene) {
    engine().scenes().load(scene);
    runFrames(1);
  }
  // The vehicle the level's hub made on its first frame.
  std::string driven() {
    ControlScript* hub = world().findFirstActive<ControlScript>();
    return hub && hub->newVehicle ? hub->newVehicle->name() : "none";
  }
  // 0.4, the picker's "translucent", marks a picture that is not picked and 1 the picked one. The
  // menu must be open, as the lookups are not checked for null.
  float alpha(const char* picture) { return world().findByName(picture)->getComponent<Image>()->color.a; }
  std::string label() { return world().findByName("Label")->getComponent<Text>()->text; }
  // The setting as the file on disk holds it, or null.
  json storedOnDisk() {
    std::filesystem::path file = data_.path() / "settings.json";
    if (!std::filesystem::exists(file)) return nullptr;
    // A file without the key gives null as well, the same answer as no file at all.
    return json::parse(readBytes(file))["values"].value("garage.vehicle", json());
  }
};

// The stored value must match a listed name exactly, case included; the template's own file name
// does not count. Having no value is normal and logs nothing, while a value that names no vehicle
// costs one warning and still leaves a vehicle to drive.
TEST_F(Garage, TheLevelSpawnsTheStoredVehicleOrItsOwnWithOneLogLineForANameNotInTheGarage) {
  struct Case {
    const char* what;
    std::optional<SettingValue> stored;
    const char* driven;
    int warnings;
  } cases[] = {
      {"nothing stored", std::nullopt, "Own Car", 0},
      {"a garage vehicle", std::string("Blue Truck"), "Blue Truck", 0},
      {"a name of another case", std::string("blue truck"), "Own Car", 1},
      {"an empty name", std::string(""), "Own Car", 1},
      {"a template's path, not a name", std::string("blue_truck"), "Own Car", 1},
      {"a number", std::int32_t{1}, "Own Car", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings& settings = engine().settings();
    // All cases run on one engine and its settings, so the value of the case before would
    // otherwise still be stored in a case that sets none.
    settings.remove("garage.vehicle");
    if (c.stored) {
      // The setting is written with its own type, so the number reaches the level as a number and
      // not as text.
      if (const auto* text = std::get_if<std::string>(&*c.stored)) settings.setString("garage.vehicle", *text);
      else settings.setInt("garage.vehicle", std::get<std::int32_t>(*c.stored));
    }
    // Capturing starts after the setting is written, so the count covers the scene's load and
    // first frame.
    LogCapture log;
    open("Level");
    EXPECT_EQ(driven(), c.driven);
    std::vector<std::string> lines = log.messages(LogLevel::Warning);
    // Stops the test on a wrong count, which also keeps lines[0] below from reading an empty list.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.warnings));
    if (c.warnings) {
      EXPECT_THAT(lines[0], testing::HasSubstr("none of the garage's"));
      EXPECT_THAT(lines[0], testing::EndsWith("Level drives its own (Own Car)"));
    }
    // An unknown name is a warning, not an error: the level goes on with its own vehicle.
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
  }
}

TEST_F(Garage, APickIsStoredOnDiskAtOnceAndShownAndTheNextMenuShowsItAgain) {
  open("Menu");
  // Nothing stored: nothing picked.
  EXPECT_FLOAT_EQ(alpha("Red Picture"), 0.4f);
  EXPECT_FLOAT_EQ(alpha("Blue Picture"), 0.4f);
  EXPECT_EQ(label(), "Garage");

  // No frame runs between the click and the checks, so the click itself must write the file and
  // update the pictures and label.
  world().findByName("Blue Picture")->getComponent<Button>()->click();
  // The file keeps a string under the key "text", so the expected value is an object and not the
  // bare name.
  EXPECT_EQ(storedOnDisk(), json({{"text", "Blue Truck"}}));
  EXPECT_FLOAT_EQ(alpha("Blue Picture"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("Red Picture"), 0.4f);
  EXPECT_EQ(label(), "Garage: Blue Truck");

  // A second pick replaces the first, on disk as well as on the label.
  world().findByName("Red Picture")->getComponent<Button>()->click();
  EXPECT_EQ(storedOnDisk(), json({{"text", "Red Car"}}));
  EXPECT_EQ(label(), "Garage: Red Car");

  open("Level");
  EXPECT_EQ(driven(), "Red Car");
  // Opening the menu again builds a new picker, which can know the pick only from the setting.
  open("Menu");
  EXPECT_FLOAT_EQ(alpha("Red Picture"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("Blue Picture"), 0.4f);
  EXPECT_EQ(label(), "Garage: Red Car");
}

TEST_F(Garage, AStoredNameNotInTheGarageShowsNothingPickedAndStaysStored) {
  engine().settings().setString("garage.vehicle", "Hover Car");
  open("Menu");
  EXPECT_FLOAT_EQ(alpha("Red Picture"), 0.4f);
  EXPECT_FLOAT_EQ(alpha("Blue Picture"), 0.4f);
  EXPECT_EQ(label(), "Garage");
  // Showing the menu must not remove or overwrite a name it does not know; only a click changes
  // the setting.
  EXPECT_EQ(engine().settings().getString("garage.vehicle"), "Hover Car");
}

TEST_F(Garage, SetUpFaultsFailTheFilesLoadInOneLine) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    // Part of the expected error. Its path counts from 0, so "/names/1" is the second "A", the
    // repeated one, and "/pictures/0" is the red picture, the one without a button.
    const char* fault;
  } cases[] = {
      {"a choice without a hub", "scenes/level.json",
       R"({"nodes": [{"name": "Hub", "components": [{"type": "GarageChoice"}]}]})",
       "GarageChoice needs a ControlScript on its node"},
      {"fewer templates than names", "templates/garage_vehicles.json",
       R"({"template": "G", "root": {"components": [{"type": "GarageVehicles", "names": ["A", "B"],
                                                     "templates": ["a"]}]}})",
       "2 names but 1 templates"},
      {"a name twice", "templates/garage_vehicles.json",
       R"({"template": "G", "root": {"components": [{"type": "GarageVehicles", "names": ["A", "A"],
                                                     "templates": ["a", "b"]}]}})",
       "/names/1: \"A\" is listed twice"},
      {"an empty name", "templates/garage_vehicles.json",
       R"({"template": "G", "root": {"components": [{"type": "GarageVehicles", "names": [""],
                                                     "templates": ["a"]}]}})",
       "/names/0: an empty name"},
      {"a picture too few", "scenes/menu.json",
       R"({"nodes": [{"id": "red", "components": [{"type": "Image"}, {"type": "Button"}]}, {"components": [
           {"type": "GaragePicker", "vehicles": "@templates/garage_vehicles.json", "pictures": ["red"]}]}]})",
       "/pictures: 1 pictures for 2 vehicles"},
      {"a picture without a button", "scenes/menu.json",
       R"({"nodes": [{"id": "red", "components": [{"type": "Image"}]},
                     {"id": "blue", "components": [{"type": "Image"}, {"type": "Button"}]},
           {"components": [{"type": "GaragePicker", "vehicles": "@templates/garage_vehicles.json",
                            "pictures": ["red", "blue"]}]}]})",
       "/pictures/0: expected a picture with a Button on its node"},
      {"no list", "scenes/menu.json", R"({"nodes": [{"components": [{"type": "GaragePicker"}]}]})",
       "/vehicles: expected the garage's list of vehicles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new engine, so no scene, template or error of the case before remains; the
    // components must then be registered again before the load.
    engine_.reset();
    // The good list is restored before the case's own text is written. In the other order it would
    // overwrite the faulty list of the cases that replace this same file.
    writeAsset("templates/garage_vehicles.json", kGarageList);
    writeAsset(c.file, c.text);
    registerGameComponents(engine().registry());
    // A scene that names the list loads it; the level names it through a picker-less scene of its own.
    std::string scene = std::string(c.file).starts_with("scenes/level") ? "Level" : "Menu";
    // A faulty list is noticed only when a scene refers to it, so these cases replace the menu
    // with a bare picker that does. Cases that bring their own scene text skip this, as it would
    // overwrite that text.
    if (std::string(c.file).starts_with("templates/")) {
      writeAsset("scenes/menu.json", R"({"nodes": [{"components": [{"type": "GaragePicker",
        "vehicles": "@templates/garage_vehicles.json"}]}]})");
    }
    LogCapture log;
    engine().scenes().load(scene);
    runFrames(1);
    EXPECT_THAT(engine().scenes().lastError(), testing::HasSubstr(c.fault));
  }
}

}  // namespace
}  // namespace airtime
