#include "command_line.h"

#include <charconv>

namespace airtime {

const char* const kUsage =
    "usage: airtime [--assets DIR] [--data-dir DIR]\n"
    "       airtime run --scene NAME|FILE [--seconds S] [--fps N] [--report FILE] [--assets DIR] [--data-dir DIR]\n";

namespace {

bool parsePositive(const std::string& text, double& out) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value > 0)) return false;
  out = value;
  return true;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  std::size_t i = 0;
  if (i < args.size() && args[i] == "run") {
    cl.mode = CommandLine::Mode::Run;
    ++i;
  }
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      error = "missing value after " + flag;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    bool runOnly = flag == "--scene" || flag == "--seconds" || flag == "--fps" || flag == "--report";
    if (runOnly && cl.mode != CommandLine::Mode::Run) {
      error = flag + " belongs to 'airtime run'";
      return std::nullopt;
    }
    if (flag == "--scene") {
      cl.scene = value;
    } else if (flag == "--seconds" || flag == "--fps") {
      if (!parsePositive(value, flag == "--seconds" ? cl.seconds : cl.fps)) {
        error = flag + " needs a positive number, got \"" + value + "\"";
        return std::nullopt;
      }
    } else if (flag == "--report") {
      cl.reportFile = value;
    } else if (flag == "--assets") {
      cl.assetDir = value;
    } else if (flag == "--data-dir") {
      cl.dataDir = value;
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  if (cl.mode == CommandLine::Mode::Run && cl.scene.empty()) {
    error = "'airtime run' needs --scene";
    return std::nullopt;
  }
  return cl;
}

}  // namespace airtime
