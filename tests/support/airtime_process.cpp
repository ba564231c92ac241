#include "support/airtime_process.h"

#include <sys/wait.h>

#include <cstdio>

namespace airtime {

namespace {
ProcessOutcome runCommand(const std::string& command);
}  // namespace

ProcessOutcome runAirtime(const std::string& args) { return runCommand(std::string(AIRTIME_EXE) + " " + args + " 2>&1"); }

ProcessOutcome runAirtimeWithoutDisplay(const std::string& args) {
  return runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(AIRTIME_EXE) + " " + args +
                    " 2>&1");
}

namespace {
ProcessOutcome runCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
}  // namespace

}  // namespace airtime
