/*
 * Builds shell command lines around the airtime executable and gathers what the runs print and how
 * they end. Each variant differs only in the environment, limits and redirections it puts into the
 * line; runCommand then runs it through popen and waits for it.
 */
#include "support/airtime_process.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace airtime {

namespace {
ProcessOutcome runCommand(const std::string& command);
}  // namespace

ProcessOutcome runAirtime(const std::string& args) { return runCommand(std::string(AIRTIME_EXE) + " " + args + " 2>&1"); }

ProcessOutcome runAirtimeWithoutDisplay(const std::string& args) {
  return runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(AIRTIME_EXE) + " " + args +
                    " 2>&1");
}

SeparateOutcome runAirtimeConfined(const std::string& args, const std::string& shell) {
#if defined(__SANITIZE_ADDRESS__)
  // The expansion keeps options that are already set and adds the colon only then: "a=1" becomes
  // "a=1:hard_rss_limit_mb=4000".
  std::string memory = "export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=4000; ";
#else
  std::string memory = "ulimit -v 4000000; ";
#endif
  // mkstemp replaces the X's in place and creates the file; the shell reopens it by name, so the
  // descriptor can be closed at once.
  char errName[] = "/tmp/airtime-stderr-XXXXXX";
  int fd = mkstemp(errName);
  if (fd < 0) return {-1, "", "mkstemp failed"};
  close(fd);
  // The limits set in the shell carry over to the program. exec puts the program in the shell's
  // place, so a fatal signal reaches pclose as a signal and not as a shell's exit code.
  ProcessOutcome o = runCommand(memory + "ulimit -f 204800; " + shell +
                                " exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + AIRTIME_EXE + " " + args +
                                " 2>" + errName);
  std::ifstream in(errName, std::ios::binary);
  std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  unlink(errName);
  return {o.exitCode, o.output, err};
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
