// The input map file and the translator from keys and pad controls to axes and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input_map.h"
#include "engine/input/input_state.h"
#include "support/files.h"

namespace airtime {
namespace {

// A name may be an axis or a button. The test below accepts either and then checks the bindings of
// the kind it found.
constexpr const char* kNames[] = {"Accel",   "Gas",        "Brake",      "Horizontal", "Vertical", "Roll",
                                  "Boost",   "EBrake",     "UpShift",    "DownShift",  "CameraX",  "CameraY",
                                  "Camera Mode", "Camera Pos", "Fire2",  "Reset",      "Respawn",  "Restart"};

InputMap mapOf(const char* text) { return parseInputMap(nlohmann::json::parse(text), "test map"); }

TEST(InputMapFile, LoadsAndMapsEveryInputNameToAKeyAndAPadControl) {
  InputMap map = readInputMap(std::string(AIRTIME_ASSET_DIR) + "/input_map.json");
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const InputMap::Axis* axis = map.findAxis(name);
    const InputMap::Button* button = map.findButton(name);
    ASSERT_TRUE(axis || button);
    if (axis) {
      // One key on either side is enough, so an axis with only positive keys passes.
      EXPECT_FALSE(axis->positive.empty() && axis->negative.empty());
      EXPECT_TRUE(axis->padAxis != SDL_CONTROLLER_AXIS_INVALID || !axis->padPositive.empty());
    } else {
      EXPECT_FALSE(button->keys.empty());
      EXPECT_TRUE(!button->pad.empty() || button->padAxis != SDL_CONTROLLER_AXIS_INVALID);
    }
  }
  const InputMap::Axis* accel = map.findAxis("Accel");
  ASSERT_NE(accel, nullptr);
  // Vectors compare in order, so swapping the two keys in the file would fail here although both
  // still work the axis.
  EXPECT_EQ(accel->positive, (std::vector<SDL_Keycode>{SDLK_w, SDLK_UP}));
  EXPECT_EQ(accel->negative, (std::vector<SDL_Keycode>{SDLK_s, SDLK_DOWN}));
  EXPECT_EQ(accel->padAxis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  EXPECT_EQ(map.findButton("EBrake")->keys, std::vector<SDL_Keycode>{SDLK_SPACE});
  EXPECT_EQ(map.findButton("Boost")->keys, std::vector<SDL_Keycode>{SDLK_LSHIFT});
  EXPECT_EQ(map.findButton("Restart")->keys, std::vector<SDL_Keycode>{SDLK_r});
  ASSERT_EQ(map.touchAxes.size(), 1u);
  EXPECT_EQ(map.touchAxes[0].name, "Tilt");
}

// The pad as a player holds it: left stick steers and leans (pitch in the air), triggers drive and brake,
// shoulders roll in the air, right stick looks around. No control drives both an air control and the look.
TEST(InputMapFile, EachPadControlDrivesItsOwnAxes) {
  // One mapper serves all the cases and keeps its pad state between them, which is why each case
  // begins by releasing the pad.
  InputMapper mapper(readInputMap(std::string(AIRTIME_ASSET_DIR) + "/input_map.json"));
  constexpr const char* kAxes[] = {"Accel", "Horizontal", "Vertical", "Roll", "CameraX", "CameraY"};
  struct Moved {
    const char* axis;
    float value;
  };
  // SDL counts a stick's vertical axis as positive towards the player. Pushing forward is
  // therefore -1 and has to come out as +1 on Vertical, while pulling the right stick back is +1
  // and gives -1 on CameraY.
  struct {
    const char* what;
    SDL_GameControllerAxis stick;  // pushed to `push`, or a button pressed instead
    float push;
    SDL_GameControllerButton button;
    std::vector<Moved> moved;  // every other axis of kAxes stays 0
  } cases[] = {
      {"left stick right", SDL_CONTROLLER_AXIS_LEFTX, 1, SDL_CONTROLLER_BUTTON_INVALID, {{"Horizontal", 1}}},
      {"left stick forward", SDL_CONTROLLER_AXIS_LEFTY, -1, SDL_CONTROLLER_BUTTON_INVALID, {{"Vertical", 1}}},
      {"right stick right", SDL_CONTROLLER_AXIS_RIGHTX, 1, SDL_CONTROLLER_BUTTON_INVALID, {{"CameraX", 1}}},
      {"right stick back", SDL_CONTROLLER_AXIS_RIGHTY, 1, SDL_CONTROLLER_BUTTON_INVALID, {{"CameraY", -1}}},
      {"right trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, SDL_CONTROLLER_BUTTON_INVALID, {{"Accel", 1}}},
      {"left trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, SDL_CONTROLLER_BUTTON_INVALID, {{"Accel", -1}}},
      {"right shoulder", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {{"Roll", 1}}},
      {"left shoulder", SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {{"Roll", -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputState input;
    mapper.releasePad();
    if (c.stick != SDL_CONTROLLER_AXIS_INVALID) mapper.setPadAxis(c.stick, c.push);
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) mapper.setPadButton(c.button, true);
    // An update of no time is enough, because pad values reach the axis directly. Only keys ramp
    // over time.
    mapper.update(0.0f, input);
    for (const char* axis : kAxes) {
      // The name is turned into a string because comparing two character pointers would compare
      // addresses, not text.
      auto moved = std::find_if(c.moved.begin(), c.moved.end(), [&](const Moved& m) { return m.axis == std::string(axis); });
      // Axes the case doesn't list must read 0, which catches a control bound to two of them at
      // once.
      EXPECT_NEAR(input.axis(axis), moved == c.moved.end() ? 0.0f : moved->value, 1e-5f) << axis;
    }
  }
}

TEST(InputMapper, HeldKeyRampsAtItsSensitivityAndFallsBackAtItsGravity) {
  // Sensitivity 2 per second over 0.1 s is a rise of 0.2 an update. Gravity 4 gives a fall of 0.4.
  InputMapper mapper(mapOf(R"({"axes": {"Horizontal": {"positive": ["D"], "negative": ["A"],
                                                        "sensitivity": 2, "gravity": 4}}})"));
  InputState input;
  mapper.setKey(SDLK_d, true);
  // The sixth update adds nothing, since the axis stops at 1.
  const float rising[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
  for (float expected : rising) {
    mapper.update(0.1f, input);
    EXPECT_NEAR(input.axis("Horizontal"), expected, 1e-5f);
  }
  mapper.setKey(SDLK_d, false);
  // From 0.2 a full step would reach -0.2, but the fall stops at 0 and does not swing over to the
  // other side.
  const float falling[] = {0.6f, 0.2f, 0.0f, 0.0f};
  for (float expected : falling) {
    mapper.update(0.1f, input);
    EXPECT_NEAR(input.axis("Horizontal"), expected, 1e-5f);
  }
  mapper.setKey(SDLK_a, true);
  mapper.update(0.25f, input);
  // From rest, 2 per second for 0.25 s towards the negative key.
  EXPECT_NEAR(input.axis("Horizontal"), -0.5f, 1e-5f);
}

TEST(InputMapper, OppositeKeysCancel) {
  // A sensitivity of 10 with updates of one second reaches the target in a single update, so this
  // test sees where the axis is heading and not the ramp.
  InputMapper mapper(mapOf(R"({"axes": {"Horizontal": {"positive": ["D", "Right"], "negative": ["A"],
                                                        "sensitivity": 10, "gravity": 10}}})"));
  InputState input;
  mapper.setKey(SDLK_d, true);
  mapper.update(1.0f, input);
  ASSERT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
  mapper.setKey(SDLK_a, true);
  mapper.update(1.0f, input);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
  mapper.setKey(SDLK_RIGHT, true);  // two positive keys still only cancel one negative
  mapper.update(1.0f, input);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
  mapper.setKey(SDLK_d, false);
  mapper.setKey(SDLK_RIGHT, false);
  mapper.update(1.0f, input);
  // The negative key has been down all along. With both positive keys up it takes full effect,
  // without a new press.
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1.0f);
}

TEST(InputMapper, AnAxisIsHeldAsAButtonWhileItsKeysOrPadButtonsAreDownButNotForAStick) {
  InputMapper mapper(mapOf(R"({"axes": {"Horizontal": {"positive": ["D"], "negative": ["A"], "padAxis": "leftx",
                                                        "padNegative": ["dpleft"]}}})"));
  InputState input;
  struct {
    const char* what;
    SDL_Keycode key;
    SDL_GameControllerButton padButton;
    float stick;
    bool held;
  } cases[] = {
      {"nothing down", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID, 0.0f, false},
      {"its positive key", SDLK_d, SDL_CONTROLLER_BUTTON_INVALID, 0.0f, true},
      {"its negative key", SDLK_a, SDL_CONTROLLER_BUTTON_INVALID, 0.0f, true},
      {"its pad button", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0.0f, true},
      {"a stick pushed all the way", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID, 1.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The mapper and the input state are shared by the cases, so whatever the last case held down
    // must be let go first.
    mapper.releaseKeys();
    mapper.releasePad();
    if (c.key != SDLK_UNKNOWN) mapper.setKey(c.key, true);
    if (c.padButton != SDL_CONTROLLER_BUTTON_INVALID) mapper.setPadButton(c.padButton, true);
    // Set in every case, as 0 is the stick at rest.
    mapper.setPadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
    mapper.update(0.1f, input);
    // A button's state is read after beginFrame(), which follows the update. An axis value is read
    // straight after the update.
    input.beginFrame();
    EXPECT_EQ(input.held("Horizontal"), c.held);
  }
}

TEST(InputMapper, PadAxisIsZeroInsideItsDeadZoneAndRescaledBeyond) {
  InputMapper mapper(mapOf(R"({"axes": {"Accel": {"padAxis": "lefty", "invert": true, "deadZone": 0.2},
                                        "Horizontal": {"padAxis": "leftx", "deadZone": 0.2}},
                              "buttons": {"Gas": {"padAxis": "righttrigger", "threshold": 0.5}}})"));
  InputState input;
  // Both values lie inside the dead zone of 0.2, the second on its negative side, so the zone is
  // measured from the centre in both directions.
  mapper.setPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.19f);
  mapper.setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.15f);
  mapper.update(0.1f, input);
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
  EXPECT_EQ(input.axis("Accel"), 0.0f);
  mapper.setPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
  mapper.setPadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
  mapper.update(0.0f, input);  // direct: no time needed
  // What lies beyond the dead zone is stretched over the whole range, so the axis starts from 0 at
  // the edge without a jump: (0.6 - 0.2) / (1 - 0.2) = 0.5, with the sign kept.
  EXPECT_NEAR(input.axis("Horizontal"), -0.5f, 1e-5f);
  // Fully pushed stays full after rescaling, and "invert" turns -1 into 1.
  EXPECT_NEAR(input.axis("Accel"), 1.0f, 1e-5f);
  // Just under the button's threshold of 0.5. The later 0.7 is over it.
  mapper.setPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
  mapper.update(0.0f, input);
  input.beginFrame();
  EXPECT_FALSE(input.held("Gas"));
  mapper.setPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f);
  mapper.update(0.0f, input);
  input.beginFrame();
  EXPECT_TRUE(input.held("Gas"));
  mapper.releasePad();
  mapper.update(0.0f, input);
  // The axis drops from -0.5 to 0 in an update of no time, so gravity plays no part for the pad.
  EXPECT_EQ(input.axis("Horizontal"), 0.0f);
}

TEST(InputMapper, TwoTriggersMakeOneAxis) {
  // The left trigger is subtracted from the right one first, and the dead zone is applied to the
  // difference. So 0.3 and 0.25 leave 0.05, inside the zone of 0.1, and give 0, though each alone
  // is outside it. With 0.2 and 0.75 the difference is -0.55, and (0.55 - 0.1) / 0.9 gives -0.5.
  InputMapper mapper(mapOf(R"({"axes": {"Accel": {"padAxis": "righttrigger", "padNegativeAxis": "lefttrigger",
                                                  "deadZone": 0.1}}})"));
  struct {
    float right, left, accel;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, -1}, {0.55f, 0, 0.5f}, {1, 1, 0}, {0.3f, 0.25f, 0}, {0.2f, 0.75f, -0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "right " << c.right << ", left " << c.left);
    InputState input;
    mapper.setPadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.right);
    mapper.setPadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.left);
    mapper.update(0.0f, input);
    EXPECT_NEAR(input.axis("Accel"), c.accel, 1e-5f);
  }
}

// Writes the text to a real file and reads it back, so the message is checked in full, with the
// file's path in front. An exception of another type is not caught here and fails the test by
// itself.
void expectError(const char* text, const std::string& expected) {
  TempDir dir;
  std::filesystem::path file = dir.path() / "input_map.json";
  writeBytes(file, text);
  try {
    readInputMap(file);
    // Reached only when the reader accepted the text.
    ADD_FAILURE() << "no error for " << text;
  } catch (const InputMapError& e) {
    std::string message = e.what();
    EXPECT_EQ(message, file.string() + ": " + expected);
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

TEST(InputMapFile, BadFileGivesOneLineNamingFilePathAndFault) {
  // The path counts list entries from 0, so the second key is /positive/1.
  expectError(R"({"axes": {"Accel": {"positive": ["W", "Wq"]}}})",
              "/axes/Accel/positive/1: unknown key name \"Wq\"");
  expectError(R"({"buttons": {"EBrake": {"pad": ["jump"]}}})",
              "/buttons/EBrake/pad/0: unknown game-controller button \"jump\"");
  expectError(R"({"axes": {"Accel": {"padAxis": "leftz"}}})",
              "/axes/Accel/padAxis: unknown game-controller axis \"leftz\"");
  expectError(R"({"axes": {"Accel": {"padNegativeAxis": "lefttriger"}}})",
              "/axes/Accel/padNegativeAxis: unknown game-controller axis \"lefttriger\"");
  expectError(R"({"axes": {"Accel": {"sensitivity": "fast"}}})",
              "/axes/Accel/sensitivity: expected a number, got \"fast\"");
  // The limit lies below 1 because rescaling divides by 1 minus the dead zone, which would be 0
  // there.
  expectError(R"({"axes": {"Accel": {"deadZone": 1.5}}})",
              "/axes/Accel/deadZone: expected a number from 0 to 0.99, got 1.5");
  // A misspelt key is an error and not skipped, or the binding would silently do nothing.
  expectError(R"({"axes": {"Accel": {"postive": ["W"]}}})", "/axes/Accel/postive: unknown key in an axis");
  expectError(R"({"keys": {}})", "/keys: unknown key in an input map");
  // Line and column are those of the file itself: after the line break come two spaces, the name
  // in quotes up to column 9, a colon and a space, so the stray brace stands in column 12.
  expectError("{\"axes\": {\n  \"Accel\": }}", "parse error at line 2, column 12: syntax error while parsing value - "
                                              "unexpected '}'; expected '[', '{', or a literal");
  // Done by hand because expectError() always creates the file.
  TempDir dir;
  try {
    readInputMap(dir.path() / "missing.json");
    ADD_FAILURE() << "no error for a missing file";
  } catch (const InputMapError& e) {
    // The end of the message is the system's own text for a missing file, so this expectation
    // depends on the platform's wording.
    EXPECT_EQ(std::string(e.what()), (dir.path() / "missing.json").string() + ": cannot read: No such file or directory");
  }
}

}  // namespace
}  // namespace airtime
