/*
 * Turns the command's arguments into a CommandLine, or stops at the first fault with a message. An
 * optional leading run or shot picks the mode; one loop then reads the flags, checks each against
 * that mode before looking at its value, and stores the value in its field. What a mode requires
 * is checked after the loop, since the flags may come in any order.
 */
#include "command_line.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/log/printable.h"

namespace airtime {

const char* const kUsage =
    "usage: airtime [--scene NAME|INDEX|FILE] [--touch] [--spawn X,Y,Z,HEADING] [--seconds S] [--assets DIR]\n"
    "               [--data-dir DIR]\n"
    "       airtime run --scene NAME|FILE [--vehicle TEMPLATE] [--spawn X,Y,Z,HEADING] [--inputs FILE]\n"
    "                   [--track NAME]... [--set FIELD=VALUE]... [--ads-sdk reward=S|never|text=T]\n"
    "                   [--seconds S] [--fps N] [--report FILE|-] [--assets DIR] [--data-dir DIR]\n"
    "       airtime shot --scene NAME|FILE --out FILE.png [--vehicle TEMPLATE] [--spawn X,Y,Z,HEADING]\n"
    "                    [--inputs FILE] [--camera X,Y,Z,YAW,PITCH] [--seconds S] [--fps N]\n"
    "                    [--assets DIR] [--data-dir DIR]\n"
    "       airtime --help\n";

namespace {

// Arguments a run can take without running away: a day of game time is far from the most tried, and frames
// outside 1 to 1000 a second leave the physics steps meaningless.
constexpr double kMaxSeconds = 1e6;
constexpr double kMinFps = 1, kMaxFps = 1000;
constexpr double kMaxSpawnCoordinate = 1e5;  // metres and degrees; the world's edge is at 300 m

// A finite number within [min, max] (from_chars also reads "nan" and "inf").
bool parseNumber(std::string_view text, double& out, double min, double max) {
  // Parsed into a local first, so a rejected text leaves out as it was.
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "5s" stops at the s and fails, and an empty text fails with
  // an error code.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  if (value < min || value > max) return false;
  out = value;
  return true;
}

// Exactly N numbers separated by commas.
template <std::size_t N>
bool parseNumbers(const std::string& text, std::array<float, N>& out) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t comma = text.find(',', start);
    // A comma must follow every part but the last. With N = 4, "1,2,3" fails at i = 2 for want of
    // a comma, and "1,2,3,4,5" at i = 3 for having one.
    if ((i + 1 < N) != (comma != std::string::npos)) return false;
    std::string_view part(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
    double value = 0;
    if (!parseNumber(part, value, -kMaxSpawnCoordinate, kMaxSpawnCoordinate)) return false;
    out[i] = static_cast<float>(value);
    // After the last part comma is npos and this wraps to 0, but the loop then ends without
    // reading start again.
    start = comma + 1;
  }
  return true;
}

bool parseSpawn(const std::string& text, Spawn& out) {
  std::array<float, 4> v{};
  if (!parseNumbers(text, v)) return false;
  out = {{v[0], v[1], v[2]}, v[3]};
  return true;
}

bool parseCameraPose(const std::string& text, CameraPose& out) {
  std::array<float, 5> v{};
  if (!parseNumbers(text, v)) return false;
  out = {{v[0], v[1], v[2]}, v[3], v[4]};
  return true;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  std::size_t i = 0;
  // Only the first argument can name a mode; later on the word is taken as a flag or as a flag's
  // value.
  if (i < args.size() && args[i] == "run") {
    cl.mode = CommandLine::Mode::Run;
    ++i;
  } else if (i < args.size() && args[i] == "shot") {
    cl.mode = CommandLine::Mode::Shot;
    // Set before the flags are read, so that --seconds still overrides it.
    cl.seconds = 1.0;  // time for the car to settle on its wheels
    ++i;
  }
  auto fail = [&error](std::string message) {
    error = std::move(message);
    return std::nullopt;
  };
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Returns at once: later arguments are not read, and 'airtime run --help' passes without a
    // --scene.
    if (flag == "--help" || flag == "-h") {
      cl.help = true;
      return cl;
    }
    if (flag == "--touch") {
      if (cl.mode != CommandLine::Mode::Play) return fail("--touch belongs to the game window ('airtime')");
      cl.touch = true;
      continue;
    }
    // Flags from here on take a value. This test comes before the flag is recognised, so an
    // unknown last argument is reported as missing its value.
    if (i + 1 >= args.size()) return fail("missing value after " + printable(flag, 80));
    // The next argument is taken whatever it starts with, which lets --spawn take -5,0,0,90.
    const std::string& value = args[++i];
    bool shared = flag == "--assets" || flag == "--data-dir";
    // Shot lists the flags it accepts, so a new flag is refused there until it is added here.
    // Play, below, lists the ones it refuses, so a new flag passes there unless it is added.
    bool shotFlag = flag == "--scene" || flag == "--seconds" || flag == "--fps" || flag == "--out" ||
                    flag == "--spawn" || flag == "--vehicle" || flag == "--inputs" || flag == "--camera";
    if (cl.mode == CommandLine::Mode::Shot && !shared && !shotFlag)
      return fail(printable(flag, 80) + " does not belong to 'airtime shot'");
    if ((flag == "--out" || flag == "--camera") && cl.mode != CommandLine::Mode::Shot)
      return fail(flag + " belongs to 'airtime shot'");
    if (!shared && cl.mode == CommandLine::Mode::Play &&
        (flag == "--fps" || flag == "--report" || flag == "--vehicle" || flag == "--inputs" ||
         flag == "--track" || flag == "--set" || flag == "--ads-sdk"))
      return fail(flag + " belongs to 'airtime run'");
    if (flag == "--scene") {
      cl.scene = value;
    } else if (flag == "--seconds") {
      // The range includes 0, so 0 is refused separately.
      if (!parseNumber(value, cl.seconds, 0, kMaxSeconds) || cl.seconds == 0)
        return fail("--seconds needs a number above 0 and at most 1000000, got " + inQuotes(value));
      // seconds has a default, so its value alone cannot tell whether the flag was given.
      cl.secondsGiven = true;
    } else if (flag == "--fps") {
      if (!parseNumber(value, cl.fps, kMinFps, kMaxFps)) return fail("--fps needs a number from 1 to 1000, got " + inQuotes(value));
    } else if (flag == "--out") {
      cl.outFile = value;
    } else if (flag == "--camera") {
      CameraPose pose;
      if (!parseCameraPose(value, pose)) return fail("--camera needs X,Y,Z,YAW,PITCH, got " + inQuotes(value));
      cl.camera = pose;
    } else if (flag == "--report") {
      cl.reportFile = value;
    } else if (flag == "--vehicle") {
      cl.vehicle = value;
    } else if (flag == "--spawn") {
      Spawn spawn;
      if (!parseSpawn(value, spawn))
        return fail("--spawn needs X,Y,Z,HEADING, each a number from -100000 to 100000, got " + inQuotes(value));
      cl.spawn = spawn;
    } else if (flag == "--inputs") {
      cl.inputsFile = value;
    } else if (flag == "--track") {
      // --track and --set add up when repeated; for the other flags that take a value the last one
      // wins.
      cl.tracked.push_back(value);
    } else if (flag == "--set") {
      // Splits at the first '=': a=b=c gives the field a and the value b=c. Neither side may be
      // empty.
      std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
        return fail("--set needs FIELD=VALUE, got " + inQuotes(value));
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
      // Reached in play and run only; shot has already refused an unknown flag above.
      return fail("unknown option " + printable(flag, 80));
    }
  }
  if (cl.mode == CommandLine::Mode::Run && cl.scene.empty()) return fail("'airtime run' needs --scene");
  if (cl.mode == CommandLine::Mode::Shot && (cl.scene.empty() || cl.outFile.empty()))
    return fail("'airtime shot' needs --scene and --out");
  return cl;
}

}  // namespace airtime
