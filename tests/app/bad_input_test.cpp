// Hostile and careless input given to the real airtime command: every fault ends the command with exit 2 and
// exactly one line on standard error, and nothing is written anywhere (no log, no settings, no report, no
// picture); what the game meets while it plays (a font, a damaged settings file) is worked around with one
// warning instead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/font_file.h"
#include "support/airtime_process.h"
#include "support/files.h"

namespace airtime {
namespace {

namespace fs = std::filesystem;

// Joins the text to itself the given number of times; 0 gives an empty string, which lets the
// callers below build a document without nesting too.
std::string repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Wraps inner in that many arrays: nested(2, "x") is [[x]]. As the value of a node's key it stands
// inside three open brackets already, the file's object, the nodes list and the node, so
// nested(97) reaches depth 100 and nested(98) depth 101.
std::string nested(int levels, std::string_view inner = "0") { return repeat("[", levels) + std::string(inner) + repeat("]", levels); }

// n levels of children below a scene's first node.
std::string childrenDeep(int levels) {
  // Each level opens an object and an array. With the outer object, the nodes list and the
  // innermost {} that makes 2 x levels + 3: 48 levels are 99 deep and 49 are 101, so no count
  // lands on exactly 100.
  return R"({"nodes": [)" + repeat(R"({"children": [)", levels) + "{}" + repeat("]}", levels) + "]}";
}

// A scratch folder for one case: its own copy of the game's assets, a data folder that does not exist yet, and
// "out", an earlier output a failed command must leave as it was.
class Scratch {
 public:
  Scratch() {
    // A full copy, so that a case can overwrite a material, a mesh or the build list without
    // touching the files other tests read.
    fs::copy(AIRTIME_ASSET_DIR, assets(), fs::copy_options::recursive);
    writeBytes(out(), "an earlier output");
  }
  fs::path path() const { return dir_.path(); }
  fs::path assets() const { return dir_.path() / "assets"; }
  fs::path data() const { return dir_.path() / "data"; }
  fs::path out() const { return dir_.path() / "out"; }
  // Writes a file under the scratch folder, making its folder.
  std::string write(const std::string& relative, std::string_view text) const {
    fs::path file = dir_.path() / relative;
    // Makes the parents first, so a case may name a folder that is not there yet, such as data/
    // for a settings file. The full path is returned, ready to go into the arguments.
    fs::create_directories(file.parent_path());
    writeBytes(file, text);
    return file.string();
  }
  // A scene file outside the asset folder, run against this folder's assets.
  std::string runScene(std::string_view text, const std::string& more = "") const {
    // The text always lands in scene.json, so a second call on the same Scratch replaces the scene
    // of the first. The extra arguments go last.
    return "run --scene " + write("scene.json", text) + " --assets " + assets().string() + " " + more;
  }
  std::string instanceOf(const std::string& templatePath) const {
    // A scene whose one node is an instance of the template. The path is pasted into the JSON as
    // it is, so it must not hold quotes or backslashes.
    return runScene(R"({"nodes": [{"instance": ")" + templatePath + R"("}]})");
  }

  // Every entry below the folder and the bytes of each regular file, to see that nothing was written.
  std::map<std::string, std::string> snapshot() const {
    // Keys are paths relative to the scratch folder and a map keeps them sorted, so two snapshots
    // are equal exactly when the same entries hold the same bytes.
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(dir_.path()); it != fs::recursive_directory_iterator(); ++it) {
      // symlink_status looks at the link and not at its target. A link to /dev/zero followed here
      // would count as something to read, and reading it would never end.
      fs::file_status status = it->symlink_status();
      std::string name = fs::relative(it->path(), dir_.path()).string();
      // Anything but a regular file gets a fixed text in place of its contents: opening a FIFO
      // that nobody writes to would block the test, and a folder has no bytes to read.
      entries[name] = fs::is_regular_file(status) ? readBytes(it->path()) : "(not a regular file)";
    }
    return entries;
  }

 private:
  TempDir dir_;
};

// One row of the fault table. The preparation is a function and not a ready string because the
// scratch folder, and so the paths in the arguments, exist only once the test runs.
struct Fault {
  // Also becomes the name of the test, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::function<std::string(const Scratch&)> prepare;  // writes what it needs, gives the arguments
  const char* says;                                     // part of the one line
  // The two disk cases set a file-size limit here. The trap makes the command ignore the XFSZ
  // signal, which would otherwise end it at the first write past the limit; ignored, the write
  // fails with an error the command can report.
  const char* shell = "";                               // run before the command
};

// GoogleTest finds this by the argument's namespace and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// Each row pairs a fault with text its message must contain. Numbers fail in two places: 1e400
// does not fit a double and stops the parser, whose column is that of the number's last character,
// while 1e39 is read and then refused by the range check, which names the value's path in the
// file.
const Fault kFaults[] = {
    // Numbers JSON holds but a double does not, and numbers a float does not.
    {"ScenePosition1e400", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"position": [1e400, 0, 0]}]})"); },
     "scene.json: parse error at line 1, column 30: the number 1e400 is out of range"},
    {"ScenePositionMinus1e400", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"position": [-1e400, 0, 0]}]})"); },
     "the number -1e400 is out of range"},
    {"ScenePosition1e39", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"position": [0, 1e39, 0]}]})"); },
     "scene.json: /nodes/0/position/1: expected a number from -1e+09 to 1e+09, got 1e+39"},
    {"FloatField1e39",
     [](const Scratch& s) { return s.runScene(R"({"nodes": [{"components": [{"type": "RigidBody", "drag": 1e39}]}]})"); },
     "/nodes/0/components/0/drag: expected a number from -1e+09 to 1e+09, got 1e+39"},
    {"Template1e400",
     [](const Scratch& s) {
       // The fault sits in a file the scene only refers to, so the message must name t.json and
       // not scene.json.
       s.write("assets/templates/t.json", R"({"root": {"position": [0, 1e400, 0]}})");
       return s.instanceOf("templates/t.json");
     },
     "/assets/templates/t.json: parse error at line 1, column 31: the number 1e400 is out of range"},
    {"Material1e400",
     [](const Scratch& s) {
       // Overwrites a material in the copied assets, so the fault is met while a sound scene is
       // being loaded.
       s.write("assets/materials/water.material.json", R"({"floats": {"_Cutoff": 1e400}})");
       return "run --scene \"Proving Ground\" --assets " + s.assets().string();
     },
     "water.material.json: parse error at line 1, column 28: the number 1e400 is out of range"},
    {"Mesh1e400",
     [](const Scratch& s) {
       s.write("assets/meshes/hud_meter_back.mesh.json", R"({"vertices": [[1e400, 0, 0]]})");
       return "run --scene \"Proving Ground\" --assets " + s.assets().string();
     },
     "hud_meter_back.mesh.json: parse error at line 1, column 20: the number 1e400 is out of range"},
    {"BuildList1e400",
     [](const Scratch& s) {
       // The scene's name is right, but the list that would lead from the name to a file cannot be
       // read. The message has to give that reason within its one line.
       s.write("assets/build.json", R"({"scenes": [{"name": "Proving Ground", "file": 1e400}]})");
       return "run --scene \"Proving Ground\" --assets " + s.assets().string();
     },
     "(the build list cannot be used: " /* then the build list's line */},
    {"InputFile1e400",
     [](const Scratch& s) { return "run --scene \"Proving Ground\" --inputs " + s.write("in.json", R"({"keys": [{"t": 1e400}]})"); },
     "in.json: parse error at line 1, column 21: the number 1e400 is out of range"},

    // Nesting and size.
    {"PositionNested100000Deep",
     [](const Scratch& s) { return s.runScene(R"({"nodes": [{"position": )" + nested(100000) + "}]}"); },
     "scene.json: arrays and objects nested deeper than 100 levels"},
    {"FieldNested100000Deep",
     [](const Scratch& s) {
       // A number is expected here, yet the message is about depth: the limit stops the reading
       // before the field's type is looked at.
       return s.runScene(R"({"nodes": [{"components": [{"type": "RigidBody", "mass": )" + nested(100000) + "}]}]}");
     },
     "scene.json: arrays and objects nested deeper than 100 levels"},
    {"TemplateNested100000Deep",
     [](const Scratch& s) {
       s.write("assets/templates/t.json", R"({"root": {"scale": )" + nested(100000) + "}}");
       return s.instanceOf("templates/t.json");
     },
     "t.json: arrays and objects nested deeper than 100 levels"},
    {"Children100000Deep", [](const Scratch& s) { return s.runScene(childrenDeep(100000)); },
     "scene.json: arrays and objects nested deeper than 100 levels"},
    {"Children49DeepIsOneLevelOver", [](const Scratch& s) { return s.runScene(childrenDeep(49)); },
     "scene.json: arrays and objects nested deeper than 100 levels"},
    // 100 levels are read; the fault is then the value itself.
    {"NestedExactly100Deep", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"name": )" + nested(97, "\"x\"") + "}]}"); },
     "scene.json: /nodes/0/name: expected a text, got [[[["},
    {"Nested101Deep", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"name": )" + nested(98, "\"x\"") + "}]}"); },
     "scene.json: arrays and objects nested deeper than 100 levels"},
    {"TenTemplatesOfTenInstancesEach",
     [](const Scratch& s) {
       // Ten small files that multiply: t0 holds ten instances of t1, t1 ten of t2, and so on.
       // Down to t4 that makes 1 + 10 + 100 + 1000 + 10000 = 11111 nodes, and the next level
       // passes 20000. Ten templates stay under the depth limit of 16, so the node count is what
       // stops it.
       for (int k = 0; k < 10; ++k) {
         // Created as an array on purpose: a default json value is null, and the last template,
         // which gets no children, would then hold null and not an empty list.
         nlohmann::json children = nlohmann::json::array();
         // The k < 9 in the loop condition leaves t9 without children, so the chain ends and
         // refers to no missing file.
         for (int i = 0; k < 9 && i < 10; ++i) children.push_back({{"instance", "templates/t" + std::to_string(k + 1) + ".json"}});
         s.write("assets/templates/t" + std::to_string(k) + ".json", nlohmann::json{{"root", {{"children", children}}}}.dump());
       }
       return s.instanceOf("templates/t0.json");
     },
     "more than 20000 nodes in one file (those of its instances included)"},
    {"Instances17TemplatesDeep",
     [](const Scratch& s) {
       // A plain chain from t0 to t16 with one instance each: 17 templates, one more than allowed,
       // but far too few nodes to reach the node limit.
       for (int k = 0; k < 17; ++k) {
         nlohmann::json children = nlohmann::json::array();
         if (k < 16) children.push_back({{"instance", "templates/t" + std::to_string(k + 1) + ".json"}});
         s.write("assets/templates/t" + std::to_string(k) + ".json", nlohmann::json{{"root", {{"children", children}}}}.dump());
       }
       return s.instanceOf("templates/t0.json");
     },
     "instances nested more than 16 templates deep"},
    {"SceneFileOver16MiB",
     [](const Scratch& s) { return s.runScene(R"({"nodes": []})" + std::string((16 << 20) + 1, ' ')); },
     "scene.json: cannot read: larger than the 16 MiB such a file may hold"},

    // Only regular files.
    {"InputsFromDevZero", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --inputs /dev/zero"); },
     "/dev/zero: cannot read: not a regular file (a device)"},
    {"InputsFromAFifo",
     [](const Scratch& s) {
       // Nobody writes to this FIFO, so a command that simply opened it for reading would hang. It
       // has to look at the kind of file first.
       mkfifo((s.path() / "fifo").c_str(), 0600);
       return "run --scene \"Proving Ground\" --inputs " + (s.path() / "fifo").string();
     },
     "fifo: cannot read: not a regular file (a FIFO)"},
    {"InputsFromAFolder", [](const Scratch& s) { return "run --scene \"Proving Ground\" --inputs " + s.assets().string(); },
     "assets: cannot read: not a regular file (a folder)"},
    {"SceneIsAFolder", [](const Scratch& s) { return "run --scene " + s.assets().string(); },
     "assets: cannot read: not a regular file (a folder)"},
    {"TemplateIsAFifo",
     [](const Scratch& s) {
       // mkfifo makes no parent folders; this relies on the copied assets having a templates
       // folder.
       mkfifo((s.assets() / "templates/t.json").c_str(), 0600);
       return s.instanceOf("templates/t.json");
     },
     "t.json: cannot read: not a regular file (a FIFO)"},
    {"TemplateLinksToDevZero",
     [](const Scratch& s) {
       // The target is a device as well, but the message is about the link: where a path leads is
       // checked before what kind of file it is.
       fs::create_symlink("/dev/zero", s.assets() / "templates/t.json");
       return s.instanceOf("templates/t.json");
     },
     "asset path \"templates/t.json\" leads outside the asset folder through a link"},
    {"TemplateLinksOutsideTheAssetFolder",
     [](const Scratch& s) {
       // The target is a valid template, so its place outside the asset folder is the only thing
       // that can be refused.
       fs::create_symlink(s.write("outside.json", R"({"root": {"name": "Outside"}})"), s.assets() / "templates/t.json");
       return s.instanceOf("templates/t.json");
     },
     "asset path \"templates/t.json\" leads outside the asset folder through a link"},
    {"TemplateThroughDotDot", [](const Scratch& s) { return s.instanceOf("../outside.json"); },
     "asset path \"../outside.json\" must be relative and inside the asset folder"},

    // Finite, sane values.
    {"SpawnNan", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --spawn nan,1,0,0"); },
     "--spawn needs X,Y,Z,HEADING, each a number from -100000 to 100000, got \"nan,1,0,0\""},
    {"Spawn1e39", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --spawn 0,1,0,1e39"); },
     "--spawn needs X,Y,Z,HEADING"},
    {"SecondsInf", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --seconds inf"); },
     "--seconds needs a number above 0 and at most 1000000, got \"inf\""},
    {"FpsHuge", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --fps 1e30"); },
     "--fps needs a number from 1 to 1000, got \"1e30\""},
    {"SetMaxDrive3e38", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --set maxDrive=3e38"); },
     "--set maxDrive=3e38: expected a number from -1e+09 to 1e+09, got 3e+38"},
    {"SetMaxDrive1e400", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --set maxDrive=1e400"); },
     "--set maxDrive=1e400: expected a number, true or false"},
    {"SetGearToTheSmallestInt", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --set gear=-2147483648"); },
     "--set gear=-2147483648: expected a whole number from -1 to 100, got -2147483648"},
    {"BoxSizeZero",
     [](const Scratch& s) { return s.runScene(R"({"nodes": [{"components": [{"type": "BoxCollider", "size": [1, 0, 1]}]}]})"); },
     "/nodes/0/components/0/size/1: expected a number above 0, got 0"},
    {"SphereRadiusNegative",
     [](const Scratch& s) { return s.runScene(R"({"nodes": [{"components": [{"type": "SphereCollider", "radius": -1}]}]})"); },
     "/nodes/0/components/0/radius: expected a number above 0, got -1"},
    {"CapsuleHeightNegative",
     [](const Scratch& s) { return s.runScene(R"({"nodes": [{"components": [{"type": "CapsuleCollider", "height": -2}]}]})"); },
     "/nodes/0/components/0/height: expected a number above 0, got -2"},
    {"MassNegative",
     [](const Scratch& s) { return s.runScene(R"({"nodes": [{"components": [{"type": "RigidBody", "mass": -1}]}]})"); },
     "/nodes/0/components/0/mass: expected a number above 0, got -1"},
    {"ScaleNegative", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"scale": [-1, 1, 1]}]})"); },
     "/nodes/0/scale/0: expected a number above 0, got -1"},

    // Whole outputs or none.
    {"PictureToDevFull", [](const Scratch&) { return std::string("shot --scene \"Proving Ground\" --seconds 0.1 --out /dev/full"); },
     "cannot save '/dev/full': it is a device, a FIFO or a socket, not a file"},
    {"ReportToDevFull", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --seconds 0.1 --report /dev/full"); },
     "cannot save '/dev/full': it is a device, a FIFO or a socket, not a file"},
    // A file-size limit stands in for a full disk: writes past it fail (as with a full disk, with EFBIG).
    {"PictureOnAFullDisk",
     [](const Scratch& s) { return "shot --scene \"Proving Ground\" --seconds 0.1 --out " + s.out().string(); },
     "File too large", "trap '' XFSZ; ulimit -f 64;"},
    {"ReportOnAFullDisk",
     [](const Scratch& s) { return "run --scene \"Proving Ground\" --seconds 2 --report " + s.out().string(); },
     "File too large", "trap '' XFSZ; ulimit -f 64;"},

    // One line means one line.
    {"KeyWithANewline", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"na\nme": 1}]})"); },
     "scene.json: /nodes/0/na\\nme: unknown key in a node"},
    {"IdWithANewline", [](const Scratch& s) { return s.runScene(R"({"nodes": [{"id": "a\nb"}, {"id": "a\nb"}]})"); },
     "/nodes/1/id: id \"a\\nb\" is used twice"},
    {"SetFieldWithANewline", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --set \"$(printf 'a\\nb=1')\""); },
     "--set a\\nb=1: no such field on VehicleParent"},
    {"SetFieldNotUtf8", [](const Scratch&) { return std::string("run --scene \"Proving Ground\" --set \"$(printf '\\377=1')\""); },
     "--set \\xff=1: no such field on VehicleParent"},
    {"SceneNameWithANewline", [](const Scratch&) { return std::string("run --scene \"$(printf 'Proving\\nGround')\""); },
     "no scene named \"Proving\\nGround\" in the build and no such file"},
    {"UnknownOption", [](const Scratch&) { return std::string("run --scene X --colour red"); }, "unknown option --colour"},
    {"BadSceneFileWithoutItsLogLine",
     [](const Scratch& s) {
       // Replaces the scene that the build list names, so the fault is met through the usual
       // lookup by name and still has to give one line only.
       s.write("assets/scenes/proving_ground.json", R"({"nodes": [{"layer": "x"}]})");
       return "run --scene \"Proving Ground\" --assets " + s.assets().string();
     },
     "proving_ground.json: /nodes/0/layer: expected a layer 0..31, got \"x\""},
};

class BadInput : public testing::TestWithParam<Fault> {};

TEST_P(BadInput, EndsTheCommandWithOneLineAndWritesNothing) {
  Scratch scratch;
  std::string args = GetParam().prepare(scratch) + " --data-dir " + scratch.data().string();
  // Taken after prepare, so the files a case makes for itself are part of the state to compare
  // with, and before the command, so that anything it adds, changes or removes shows.
  std::map<std::string, std::string> before = scratch.snapshot();
  SeparateOutcome o = runAirtimeConfined(args, GetParam().shell);
  EXPECT_EQ(o.exitCode, 2) << o.err;
  // One newline here and a newline at the end in the next check together mean that standard error
  // is a single complete line. A line break inside a name must therefore come out escaped, as \n.
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_TRUE(o.err.starts_with("airtime: ") && o.err.ends_with("\n")) << o.err;
  EXPECT_NE(o.err.find(GetParam().says), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  // Covers the earlier output in "out" as well: a save that failed halfway must leave its old
  // bytes in place.
  EXPECT_EQ(scratch.snapshot(), before) << "the command wrote something";
  // The folder was never created by the test, so its mere existence would show that the command
  // went on to open its log or settings.
  EXPECT_FALSE(fs::exists(scratch.data())) << "no log, no settings";
}

// The last argument takes each test's name from the table; otherwise the tests would be numbered,
// and a row added in the middle would shift the numbers after it.
INSTANTIATE_TEST_SUITE_P(Faults, BadInput, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& test) { return std::string(test.param.name); });

// Lines of standard error that are log warnings.
std::vector<std::string> warnings(const std::string& err) {
  std::vector<std::string> found;
  std::size_t start = 0;
  // Walks from newline to newline, with start moving just past each one. Text after the last
  // newline is not looked at, and an empty input gives an empty list.
  for (std::size_t end; (end = err.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = err.substr(start, end - start);
    if (line.find("[warning]") != std::string::npos) found.push_back(line);
  }
  return found;
}

struct UnusableFont {
  const char* name;
  std::function<std::string(const Scratch&)> path;  // makes the font file, gives its path
};

void PrintTo(const UnusableFont& font, std::ostream* out) { *out << font.name; }

// Four ways for a font to fail: no bytes at all, the first 200000 bytes of the default font, which
// begin as a real font does, a folder, and a device that never ends.
const UnusableFont kFonts[] = {
    {"Empty", [](const Scratch& s) { return s.write("empty.ttf", ""); }},
    {"Truncated", [](const Scratch& s) { return s.write("cut.ttc", readBytes(kDefaultGuiFont).substr(0, 200000)); }},
    {"Folder", [](const Scratch& s) { return s.assets().string(); }},
    {"DevZero", [](const Scratch&) { return std::string("/dev/zero"); }},
};

class FontMetInPlay : public testing::TestWithParam<UnusableFont> {};

// The counterpart of the fault table: a font comes from the settings and not from the command
// line, so the command must carry on, exit with 0 and still make its picture.
TEST_P(FontMetInPlay, FallsBackToTheDefaultFontWithOneWarning) {
  Scratch scratch;
  std::string font = GetParam().path(scratch);
  // Written through write(), which also makes the data folder. The inner braces build nested
  // objects: values, then gui.font, then a text entry with the path.
  scratch.write("data/settings.json", nlohmann::json{{"format", 1}, {"values", {{"gui.font", {{"text", font}}}}}}.dump());
  SeparateOutcome o = runAirtimeConfined("shot --scene \"Proving Ground\" --seconds 0.1 --out " + scratch.out().string() +
                                         " --data-dir " + scratch.data().string());
  EXPECT_EQ(o.exitCode, 0) << o.err;
  std::vector<std::string> said = warnings(o.err);
  // Exactly one warning for the whole run. ASSERT is needed because said[0] is read right after.
  ASSERT_EQ(said.size(), 1u) << o.err;
  EXPECT_NE(said[0].find("the gui.font \"" + font + "\" cannot be used"), std::string::npos) << said[0];
  // The file held "an earlier output" before, whose characters 1 to 3 are "n e", so finding PNG
  // there shows that the picture really replaced it.
  EXPECT_EQ(readBytes(scratch.out()).substr(1, 3), "PNG");
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontMetInPlay, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<UnusableFont>& test) { return std::string(test.param.name); });

// Unlike a fault, the function here gets the full path to fill and returns nothing, since the
// settings file has a fixed name inside the data folder.
struct DamagedSettings {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* says;
};

void PrintTo(const DamagedSettings& damage, std::ostream* out) { *out << damage.name; }

// Two files with damaged contents and two entries that are not regular files; the message says
// damaged for the first kind and unreadable for the second. In the first row 1e400 takes up bytes
// 41 to 45 counted from 1, so byte 45 is its last character.
const DamagedSettings kDamagedSettings[] = {
    {"NumberOutOfRange", [](const fs::path& f) { writeBytes(f, R"({"format": 1, "values": {"a": {"float": 1e400}}})"); },
     "is damaged: a number out of range (at byte 45)"},
    {"Nested100000Deep", [](const fs::path& f) { writeBytes(f, R"({"format": 1, "values": {"a": )" + nested(100000) + "}}"); },
     "is damaged: arrays and objects nested deeper than 100 levels"},
    {"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
     "is unreadable: not a regular file (a device)"},
    {"Fifo", [](const fs::path& f) { mkfifo(f.c_str(), 0600); }, "is unreadable: not a regular file (a FIFO)"},
};

class SettingsMetAtStart : public testing::TestWithParam<DamagedSettings> {};

// A damaged settings file does not stop the game: it is moved aside, said once, and the run goes on.
TEST_P(SettingsMetAtStart, IsSetAsideWithOneWarningAndTheRunGoesOn) {
  Scratch scratch;
  // The data folder has to be there before the start, as the damaged entry is placed in it; the
  // makers do not create folders.
  fs::create_directories(scratch.data());
  GetParam().make(scratch.data() / "settings.json");
  SeparateOutcome o = runAirtimeConfined("run --scene \"Proving Ground\" --seconds 0.1 --data-dir " + scratch.data().string());
  EXPECT_EQ(o.exitCode, 0) << o.err;
  std::vector<std::string> said = warnings(o.err);
  ASSERT_EQ(said.size(), 1u) << o.err;
  EXPECT_NE(said[0].find(GetParam().says), std::string::npos) << said[0];
  // symlink_status again, so the entry itself is what counts: the link or FIFO must have been
  // moved under the new name, whatever it points to.
  EXPECT_TRUE(fs::exists(fs::symlink_status(scratch.data() / "settings.json.bad")));
}

INSTANTIATE_TEST_SUITE_P(Damage, SettingsMetAtStart, testing::ValuesIn(kDamagedSettings),
                         [](const testing::TestParamInfo<DamagedSettings>& test) { return std::string(test.param.name); });

// Files just inside the limits must load without a word, which shows that the limits are not one
// step too tight.
TEST(BadInputNeighbours, LimitsLeaveRealFilesAlone) {
  Scratch scratch;
  // 48 levels of children (the deepest a scene file's 100 levels hold) and 16 templates each in the next.
  std::string deepChildren = scratch.runScene(childrenDeep(48), "--seconds 0.1");
  // Sixteen templates, t0 to t15, the last without children: one fewer than the chain that is
  // refused in the fault table.
  for (int k = 0; k < 16; ++k) {
    nlohmann::json children = nlohmann::json::array();
    if (k < 15) children.push_back({{"instance", "templates/t" + std::to_string(k + 1) + ".json"}});
    scratch.write("assets/templates/t" + std::to_string(k) + ".json", nlohmann::json{{"root", {{"children", children}}}}.dump());
  }
  std::string deepInstances = scratch.instanceOf("templates/t0.json") + " --seconds 0.1";
  // Both runs share one data folder, so the second starts with what the first left there.
  for (const std::string& args : {deepChildren, deepInstances}) {
    SCOPED_TRACE(args);
    SeparateOutcome o = runAirtimeConfined(args + " --data-dir " + scratch.data().string());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Not even a warning is allowed, so a limit that only complained would be noticed as well.
    EXPECT_EQ(o.err, "");
  }
}

TEST(BadInputNeighbours, ATrackedNameThatIsNotUtf8IsReportedAsReplacementCharacters) {
  Scratch scratch;
  // The shell's printf turns \377 into the byte 0xFF, which occurs in no valid UTF-8 text.
  SeparateOutcome o = runAirtimeConfined("run --scene \"Proving Ground\" --seconds 0.1 --track \"$(printf 'Ca\\377r')\" --report " +
                                         scratch.out().string() + " --data-dir " + scratch.data().string());
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The parser throws on text that is not UTF-8, so a raw 0xFF copied into the report would
  // already fail here.
  nlohmann::json report = nlohmann::json::parse(readBytes(scratch.out()));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The escape \xBD ends before
  // the r because r is no hex digit.
  EXPECT_TRUE(report["final"]["tracked"].contains("Ca\xEF\xBF\xBDr")) << report["final"]["tracked"].dump();
}

}  // namespace
}  // namespace airtime
