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

struct SeparateOutcome {
  int exitCode;  // -1 when it did not exit (a signal)
  std::string out;
  std::string err;
};

// As runAirtimeWithoutDisplay, with standard output and error apart, for hostile input: under limits that
// keep a runaway read from filling memory or disk (files up to 100 MiB; 4 GB of address space, or of resident
// memory under the address sanitizer, which needs the address space). shell runs first (e.g. "ulimit -f 64;").
SeparateOutcome runAirtimeConfined(const std::string& args, const std::string& shell = "");

}  // namespace airtime
