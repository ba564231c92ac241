// The airtime command's arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace airtime {

struct CommandLine {
  enum class Mode { Play, Run };
  Mode mode = Mode::Play;
  std::string scene;       // run: build-list name or file; play: empty for scene 0
  double seconds = 5.0;
  double fps = 60.0;
  std::string reportFile;  // run: where the JSON report goes
  std::string assetDir;    // empty: the game's own assets
  std::string dataDir;     // empty: the user's data folder
};

// The parsed arguments, or nullopt with `error` set to what is wrong.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace airtime
