#include "support/airtime_process.h"

#include <sys/wait.h>

#include <cstdio>

namespace airtime {

ProcessOutcome runAirtime(const std::string& args) {
  std::string command = std::string(AIRTIME_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace airtime
