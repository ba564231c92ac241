// The airtime command's arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/ad_sdk_script.h"
#include "platform/vector.h"

namespace airtime {

struct Spawn {
  Vector3 position;
  float heading = 0.0f;  // degrees about up, 0 = +z
};

// Where `airtime shot` puts the main camera for its frame.
struct CameraPose {
  Vector3 position;
  float yaw = 0.0f;    // degrees about up, 0 = +z
  float pitch = 0.0f;  // degrees down from level
};

// A vehicle field set at the start of a run: --set FIELD=VALUE.
struct FieldSetting {
  std::string field;
  std::string value;  // as written: a number, true or false
};

struct CommandLine {
  enum class Mode { Play, Run, Shot };
  Mode mode = Mode::Play;
  bool help = false;          // --help: the usage text, and nothing else
  std::string scene;          // build-list name, index or file (play: the first scene, else scene 0)
  std::string vehicle;        // run, shot: template name or asset path replacing the hub's first vehicle
  std::optional<Spawn> spawn;  // every mode: replaces the hub's spawn point and heading
  std::string inputsFile;     // run, shot: timed control values
  std::vector<std::string> tracked;  // run: object names reported in every sample
  std::vector<FieldSetting> fieldSettings;  // run: vehicle fields set before it starts, in order
  AdSdkScript adSdk;          // run: how the desktop ad SDK plays rewarded videos
  double seconds = 5.0;
  bool secondsGiven = false;  // play: the window closes by itself after that many seconds
  bool touch = false;         // play: show the on-screen touch controls without a touch screen
  double fps = 60.0;
  std::string reportFile;     // run: where the JSON report goes; "-" for standard output
  std::string outFile;        // shot: the PNG written
  std::optional<CameraPose> camera;  // shot: the main camera's pose for the frame, instead of where play left it
  std::string assetDir;       // empty: the game's own assets
  std::string dataDir;        // empty: the user's data folder
};

// The parsed arguments, or nullopt with `error` set to what is wrong, in one line.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace airtime
