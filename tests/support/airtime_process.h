// Runs the real airtime executable, as a developer would from the shell.
#pragma once

#include <string>

namespace airtime {

struct ProcessOutcome {
  int exitCode;
  std::string output;  // standard output and standard error together
};

// args are appended to the executable's path as a shell would split them.
ProcessOutcome runAirtime(const std::string& args);
// As runAirtime, with no display and no video driver named, as on a headless CI machine.
ProcessOutcome runAirtimeWithoutDisplay(const std::string& args);

}  // namespace airtime
