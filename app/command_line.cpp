#include "command_line.h"

#include <charconv>

namespace airtime {

const char* const kUsage =
    "usage: airtime [--touch] [--spawn X,Y,Z,HEADING] [--seconds S] [--assets DIR] [--data-dir DIR]\n"
    "       airtime run --scene NAME|FILE [--vehicle TEMPLATE] [--spawn X,Y,Z,HEADING] [--inputs FILE]\n"
    "                   [--track NAME]... [--set FIELD=VALUE]... [--ads-sdk reward=S|never|text=T]\n"
    "                   [--seconds S] [--fps N] [--report FILE|-] [--assets DIR] [--data-dir DIR]\n"
    "       airtime shot --scene NAME|FILE --out FILE.png [--vehicle TEMPLATE] [--spawn X,Y,Z,HEADING]\n"
    "                    [--inputs FILE] [--seconds S] [--fps N] [--assets DIR] [--data-dir DIR]\n";

namespace {

bool parseNumber(std::string_view text, double& out) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool parseSpawn(const std::string& text, Spawn& out) {
  double v[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t comma = text.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    std::string_view part(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
    if (!parseNumber(part, v[i])) return false;
    start = comma + 1;
  }
  out = {{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}, static_cast<float>(v[3])};
  return true;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  std::size_t i = 0;
  if (i < args.size() && args[i] == "run") {
    cl.mode = CommandLine::Mode::Run;
    ++i;
  } else if (i < args.size() && args[i] == "shot") {
    cl.mode = CommandLine::Mode::Shot;
    cl.seconds = 1.0;  // time for the car to settle on its wheels
    ++i;
  }
  auto fail = [&error](std::string message) {
    error = std::move(message);
    return std::nullopt;
  };
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--touch") {
      if (cl.mode != CommandLine::Mode::Play) return fail("--touch belongs to the game window ('airtime')");
      cl.touch = true;
      continue;
    }
    if (i + 1 >= args.size()) return fail("missing value after " + flag);
    const std::string& value = args[++i];
    bool shared = flag == "--assets" || flag == "--data-dir";
    bool shotFlag = flag == "--scene" || flag == "--seconds" || flag == "--fps" || flag == "--out" ||
                    flag == "--spawn" || flag == "--vehicle" || flag == "--inputs";
    if (cl.mode == CommandLine::Mode::Shot && !shared && !shotFlag) return fail(flag + " does not belong to 'airtime shot'");
    if (flag == "--out" && cl.mode != CommandLine::Mode::Shot) return fail("--out belongs to 'airtime shot'");
    if (!shared && cl.mode == CommandLine::Mode::Play &&
        (flag == "--scene" || flag == "--fps" || flag == "--report" || flag == "--vehicle" || flag == "--inputs" ||
         flag == "--track" || flag == "--set" || flag == "--ads-sdk"))
      return fail(flag + " belongs to 'airtime run'");
    if (flag == "--scene") {
      cl.scene = value;
    } else if (flag == "--seconds" || flag == "--fps") {
      double number = 0;
      if (!parseNumber(value, number) || !(number > 0)) return fail(flag + " needs a positive number, got \"" + value + "\"");
      (flag == "--seconds" ? cl.seconds : cl.fps) = number;
      if (flag == "--seconds") cl.secondsGiven = true;
    } else if (flag == "--out") {
      cl.outFile = value;
    } else if (flag == "--report") {
      cl.reportFile = value;
    } else if (flag == "--vehicle") {
      cl.vehicle = value;
    } else if (flag == "--spawn") {
      Spawn spawn;
      if (!parseSpawn(value, spawn)) return fail("--spawn needs X,Y,Z,HEADING, got \"" + value + "\"");
      cl.spawn = spawn;
    } else if (flag == "--inputs") {
      cl.inputsFile = value;
    } else if (flag == "--track") {
      cl.tracked.push_back(value);
    } else if (flag == "--set") {
      std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
        return fail("--set needs FIELD=VALUE, got \"" + value + "\"");
      cl.fieldSettings.push_back({value.substr(0, equals), value.substr(equals + 1)});
    } else if (flag == "--ads-sdk") {
      std::string scriptError;
      std::optional<AdSdkScript> script = parseAdSdkScript(value, scriptError);
      if (!script) return fail(scriptError);
      cl.adSdk = *script;
    } else if (flag == "--assets") {
      cl.assetDir = value;
    } else if (flag == "--data-dir") {
      cl.dataDir = value;
    } else {
      return fail("unknown option " + flag);
    }
  }
  if (cl.mode == CommandLine::Mode::Run && cl.scene.empty()) return fail("'airtime run' needs --scene");
  if (cl.mode == CommandLine::Mode::Shot && (cl.scene.empty() || cl.outFile.empty()))
    return fail("'airtime shot' needs --scene and --out");
  return cl;
}

}  // namespace airtime
