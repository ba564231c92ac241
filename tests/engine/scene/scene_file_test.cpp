// Scene and template files: every kind of field, references, templates, and the one-line errors of bad files.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <functional>

#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Writes small asset folders, has the scene loader read them, and compares the live world or the
// reported error with what the files say. The two texts here are the good template and the good
// scene; two of the tests load that scene and then ask for broken ones, which must leave the first
// running. Failures inside a template pass outward through the files, each adding its own path and
// the place in it, until one line reaches lastError().
constexpr std::string_view kCrateTemplate = R"({
  "template": "Crate",
  "root": {"name": "Crate", "components": [{"type": "Journaled", "label": "crate"}], "children": [{"name": "Lid"}]}
})";

// The hub refers to w1 and w2 by id before the file has described them, so references can be
// resolved only once the nodes exist. The ids are separate from the names: "w1" is the id of
// "Wheel 1". The disabled component on w1 and the inactive node w2 are targets that must still be
// found.
constexpr std::string_view kYard = R"({
  // comments are allowed in content files
  "scene": "Test Yard",
  "nodes": [
    {"id": "hub", "name": "Hub", "tag": "Player", "layer": 3,
     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "AllFields", "flag": true, "count": -4, "speed": 2.5, "text": "漂移",
                     "stick": [0.1, -0.2], "offset": [4, 5, 6], "tint": "#ff000080", "mode": "Reverse",
                     "gears": [3.2, 1.9, 1.0], "wheels": ["w1", "w2", null], "target": "w2", "journaled": "w1",
                     "note": "@notes/hello.txt", "prefab": "@templates/crate.json"}],
     "children": [
       {"id": "w1", "name": "Wheel 1", "components": [{"type": "Journaled", "label": "w1", "enabled": false}]},
       {"id": "w2", "name": "Wheel 2", "active": false}
     ]},
    {"instance": "templates/crate.json", "name": "Crate A", "position": [0, 0, 10]}
  ]
})";

class SceneFiles : public EngineTest {
 protected:
  // build.json also lists a scene whose file is not written here; a test that loads "Broken" has
  // to write scenes/broken.json first.
  void SetUp() override {
    writeAsset("templates/crate.json", kCrateTemplate);
    writeAsset("notes/hello.txt", "你好\n");
    writeAsset("scenes/yard.json", kYard);
    writeAsset("build.json", R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"},
                                            {"name": "Broken", "file": "scenes/broken.json"}]})");
  }
  // Errors name a file by its full path in the temporary asset folder, so expected texts are built
  // from it.
  std::string fileOf(std::string_view path) { return (assets_.path() / path).string(); }
};

TEST_F(SceneFiles, SetsEveryKindOfFieldAndResolvesReferences) {
  engine().scenes().load("Yard");
  runFrames(1);
  ASSERT_EQ(engine().scenes().lastError(), "");
  EXPECT_EQ(engine().scenes().activeName(), "Yard");
  EXPECT_EQ(engine().scenes().activeIndex(), 0);

  Node* hub = world().findByName("Hub");
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->tag(), "Player");
  EXPECT_EQ(hub->layer(), 3);
  EXPECT_EQ(hub->position(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(hub->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(hub->localScale(), (Vector3{2, 2, 2}));

  const AllFields& f = *hub->getComponent<AllFields>();
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.count, -4);
  EXPECT_FLOAT_EQ(f.speed, 2.5f);
  EXPECT_EQ(f.text, "漂移");
  EXPECT_EQ(f.stick, (Vector2{0.1f, -0.2f}));
  EXPECT_EQ(f.offset, (Vector3{4, 5, 6}));
  EXPECT_FLOAT_EQ(f.tint.r, 1.0f);
  EXPECT_FLOAT_EQ(f.tint.g, 0.0f);
  // The tint is "#ff000080": the last pair is alpha, and hexadecimal 80 is 128, so alpha is 128 /
  // 255, about 0.502.
  EXPECT_NEAR(f.tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(f.mode, Mode::Reverse);
  EXPECT_EQ(f.gears, (std::vector<float>{3.2f, 1.9f, 1.0f}));

  Node* w1 = hub->find("Wheel 1");
  Node* w2 = hub->find("Wheel 2");
  ASSERT_TRUE(w1 && w2);
  ASSERT_EQ(f.wheels.size(), 3u);
  EXPECT_EQ(f.wheels[0].get(), w1);
  EXPECT_EQ(f.wheels[1].get(), w2);
  // null keeps its place in the list as an empty reference, so the size stays 3 and later entries
  // would not shift.
  EXPECT_FALSE(f.wheels[2]);
  EXPECT_EQ(f.target.get(), w2);  // an inactive node is still a valid target
  // The file gives the node id "w1", and the field's type picks the Journaled on that node; its
  // being disabled does not matter.
  EXPECT_EQ(f.journaled.get(), w1->getComponent<Journaled>());
  EXPECT_FALSE(f.journaled->enabled());
  ASSERT_TRUE(f.note);
  EXPECT_EQ(f.note->text(), "你好\n");
  ASSERT_TRUE(f.prefab);
  EXPECT_EQ(f.prefab->name(), "Crate");
  EXPECT_FALSE(f.prefab->inScene());

  Node* crate = world().findByName("Crate A");
  // The instance's own name and position replace those of the template root, while children such
  // as Lid come from the template.
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->position(), (Vector3{0, 0, 10}));
  EXPECT_NE(crate->find("Lid"), nullptr);
}

TEST_F(SceneFiles, TemplatesRunNoHooksUntilInstantiated) {
  engine().scenes().load("Yard");
  runFrames(1);
  // The scene's crate instance ran its hooks; the template itself never does.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "crate:create"), 1);
  const AllFields& f = *world().findByName("Hub")->getComponent<AllFields>();
  journal().clear();
  // The hooks run for the new copy and before instantiate() returns, without a frame in between;
  // the template it is made from stays outside the scene.
  Node& second = world().instantiate(*f.prefab, Vector3{5, 0, 0}, Quaternion::identity());
  EXPECT_THAT(journal(), ElementsAre("crate:create", "crate:enable"));
  EXPECT_TRUE(second.inScene());
}

struct BrokenCase {
  const char* what;
  std::string nodes;  // the scene's "nodes" list, or a whole document when it does not start with '['
  std::string_view expected;
};

// Wraps a 0 in that many arrays. In the cases below, the document, its node list and the node
// already make 3 levels, so 97 arrays reach 100 and are parsed, while 98 make 101 and are refused.
std::string nestedZero(int levels) { return std::string(levels, '[') + "0" + std::string(levels, ']'); }

// Each case rewrites the same scene file, tries to load it over the running Yard, and demands one
// error line with the file and the fault, logged exactly once. The helper templates named by the
// rows are written after the table and before the loop, so they exist by the time a row is loaded.
TEST_F(SceneFiles, BrokenFileGivesOneLineNamingFilePathAndFaultAndTheSceneStays) {
  const BrokenCase cases[] = {
      {"syntax", R"({"nodes": [)", "parse error at line 1, column 12: syntax error"},
      {"no nodes", R"({"scene": "x"})", "/nodes: a scene file needs a list of \"nodes\""},
      {"unknown top key", R"({"nodes": [], "extra": 1})", "/extra: unknown key in a scene file"},
      {"unknown node key", R"([{"nmae": "x"}])", "/nodes/0/nmae: unknown key in a node"},
      {"layer out of range", R"([{"layer": 40}])", "/nodes/0/layer: expected a layer 0..31, got 40"},
      {"bad position", R"([{"position": [1, 2]}])", "/nodes/0/position: expected [x, y, z], got [1,2]"},
      {"unknown type", R"([{"components": [{"type": "Nope"}]}])",
       "/nodes/0/components/0/type: unknown component type \"Nope\""},
      {"no type", R"([{"components": [{"label": "x"}]}])", "/nodes/0/components/0: a component needs a \"type\""},
      {"unknown field", R"([{"components": [{"type": "Journaled", "lable": "x"}]}])",
       "/nodes/0/components/0/lable: no such field on Journaled"},
      {"text for a number", R"([{"components": [{"type": "AllFields", "count": "many"}]}])",
       "/nodes/0/components/0/count: expected a whole number, got \"many\""},
      {"fraction for a whole number", R"([{"components": [{"type": "AllFields", "count": 2.5}]}])",
       "/nodes/0/components/0/count: expected a whole number, got 2.5"},
      {"whole number too large", R"([{"components": [{"type": "AllFields", "count": 1e10}]}])",
       "/nodes/0/components/0/count: whole number out of the 32-bit range, got 10000000000.0"},
      {"number for a flag", R"([{"components": [{"type": "AllFields", "flag": 1}]}])",
       "/nodes/0/components/0/flag: expected true or false, got 1"},
      {"bad enum", R"([{"components": [{"type": "AllFields", "mode": "Sideways"}]}])",
       "/nodes/0/components/0/mode: expected one of Slow, Fast, Reverse, got \"Sideways\""},
      {"bad colour", R"([{"components": [{"type": "AllFields", "tint": "#12345"}]}])",
       "/nodes/0/components/0/tint: expected [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\", got \"#12345\""},
      {"bad list element", R"([{"components": [{"type": "AllFields", "gears": [1, "x"]}]}])",
       "/nodes/0/components/0/gears/1: expected a number, got \"x\""},
      {"missing id", R"([{"components": [{"type": "AllFields", "target": "ghost"}]}])",
       "/nodes/0/components/0/target: no node with id \"ghost\" in this file"},
      {"node without the component", R"([{"id": "n0", "components": [{"type": "AllFields", "journaled": "n0"}]}])",
       "/nodes/0/components/0/journaled: node \"n0\" has no Journaled"},
      {"reference not a text", R"([{"components": [{"type": "AllFields", "target": 3}]}])",
       "/nodes/0/components/0/target: expected a node id, \"@asset path\" or null, got 3"},
      {"duplicate id", R"([{"id": "a"}, {"id": "a"}])", "/nodes/1/id: id \"a\" is used twice"},
      {"asset outside the folder", R"([{"components": [{"type": "AllFields", "note": "@../secret.txt"}]}])",
       "/nodes/0/components/0/note: asset path \"../secret.txt\" must be relative and inside the asset folder"},
      {"missing asset", R"([{"components": [{"type": "AllFields", "note": "@notes/missing.txt"}]}])",
       "/nodes/0/components/0/note: "},
      {"missing template", R"([{"instance": "templates/none.json"}])", "/nodes/0/instance: "},
      {"template containing itself", R"([{"instance": "templates/loop.json"}])",
       "loop.json: the template contains an instance of itself"},
      // Numbers a double cannot hold, and numbers a float cannot.
      {"number too large for a double", R"([{"position": [1e400, 0, 0]}])",
       "parse error at line 1, column 30: the number 1e400 is out of range"},
      {"number too small for a double", R"([{"position": [-1e400, 0, 0]}])", "the number -1e400 is out of range"},
      {"integer too large for a double", "[{\"layer\": 1" + std::string(400, '0') + "}]", "is out of range"},
      {"number too large for a float", R"([{"position": [0, 0, 1e39]}])",
       "/nodes/0/position/2: expected a number from -1e+09 to 1e+09, got 1e+39"},
      {"field too large for a float", R"([{"components": [{"type": "AllFields", "speed": -1e39}]}])",
       "/nodes/0/components/0/speed: expected a number from -1e+09 to 1e+09, got -1e+39"},
      {"vector field too large", R"([{"components": [{"type": "AllFields", "offset": [0, 2e9, 0]}]}])",
       "/nodes/0/components/0/offset/1: expected a number from -1e+09 to 1e+09, got 2000000000.0"},
      // Nesting, sizes and values that make no body.
      {"nested 100000 deep", "[{\"position\": " + nestedZero(100000) + "}]", "nested deeper than 100 levels"},
      {"nested 101 deep", "[{\"name\": " + nestedZero(98) + "}]", "nested deeper than 100 levels"},
      {"nested 100 deep", "[{\"name\": " + nestedZero(97) + "}]", "/nodes/0/name: expected a text, got [[[["},
      {"zero scale", R"([{"scale": [1, 0, 1]}])", "/nodes/0/scale/1: expected a number above 0, got 0"},
      {"box of no size", R"([{"components": [{"type": "BoxCollider", "size": [0, 1, 1]}]}])",
       "/nodes/0/components/0/size/0: expected a number above 0, got 0"},
      {"negative mass", R"([{"components": [{"type": "RigidBody", "mass": -2}]}])",
       "/nodes/0/components/0/mass: expected a number above 0, got -2"},
      {"template nested too deep", R"([{"instance": "templates/deep0.json"}])",
       "instances nested more than 16 templates deep"},
      {"one node over the limit", R"([{}, {"instance": "templates/many.json"}])",
       "/nodes/1/instance: more than 20000 nodes in one file"},
      // Texts quoted in the line stay on it.
      {"key with a line break", R"([{"na\nme": 1}])", "/nodes/0/na\\nme: unknown key in a node"},
      {"type with a line break", R"([{"components": [{"type": "No\npe"}]}])",
       "unknown component type \"No\\npe\""},
  };
  // Writes deep0 to deep16, each holding the next and the last one empty. Starting at deep0 that
  // is 17 templates inside each other, one more than the 16 allowed.
  for (int k = 0; k < 17; ++k) {
    std::string inner = k < 16 ? R"({"instance": "templates/deep)" + std::to_string(k + 1) + R"(.json"})" : "";
    writeAsset("templates/deep" + std::to_string(k) + ".json", R"({"root": {"children": [)" + inner + "]}}");
  }
  // 20000 nodes, the most one file may make: alone it is fine, one more node is not.
  std::string children;
  // The root counts too: 1 + 19999 children make 20000. The row with an empty node beside this
  // instance comes to 20001.
  for (int i = 0; i < 19999; ++i) children += i == 0 ? "{}" : ", {}";
  writeAsset("templates/many.json", R"({"root": {"children": [)" + children + "]}}");
  EXPECT_NO_THROW(engine().assets().templateAt("templates/many.json"));
  writeAsset("templates/loop.json", R"({"root": {"children": [{"instance": "templates/loop.json"}]}})");
  engine().scenes().load("Yard");
  runFrames(1);
  ASSERT_NE(world().findByName("Hub"), nullptr);

  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A node list is wrapped into a whole document, and the 10 characters put before it count in
    // the reported columns: in {"nodes": [{"position": [1e400 the number ends at column 30.
    std::string text = c.nodes.starts_with('[') ? "{\"nodes\": " + std::string(c.nodes) + "}" : std::string(c.nodes);
    writeAsset("scenes/broken.json", text);
    LogCapture log;
    engine().scenes().load("Broken");
    // The second frame would show a failed load being tried again, as the log below must hold the
    // error just once.
    runFrames(2);
    std::string prefix = "scene load failed: " + fileOf("scenes/broken.json") + ": ";
    const std::string& error = engine().scenes().lastError();
    EXPECT_TRUE(error.starts_with(prefix)) << error;
    EXPECT_THAT(error, HasSubstr(std::string(c.expected)));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(log.messages(LogLevel::Error), std::vector<std::string>{error});
    // The scene that was running goes on.
    EXPECT_NE(world().findByName("Hub"), nullptr);
    EXPECT_EQ(engine().scenes().activeName(), "Yard");
  }
}

// Files that are not regular files, that lead outside the asset folder or that are too large are not read.
TEST_F(SceneFiles, FilesThatCannotBeReadAreRefusedInOneLineAndTheSceneStays) {
  // The file in this folder is a good template, so refusing the link to it can only come from
  // where it lies.
  TempDir outside;
  writeBytes(outside.path() / "t.json", R"({"root": {}})");
  // make puts something in place of templates/t.json. The oversized row is valid JSON, 12 bytes of
  // text and then 16777216 spaces, so it is just 12 bytes over the limit and only its size can be
  // refused.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& file)> make;  // the file a scene instances
    const char* expected;
  } cases[] = {
      {"a FIFO", [](const std::filesystem::path& f) { mkfifo(f.c_str(), 0600); }, "cannot read: not a regular file (a FIFO)"},
      {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       "cannot read: not a regular file (a folder)"},
      {"a link to a device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "asset path \"templates/t.json\" leads outside the asset folder through a link"},
      {"a link outside the folder",
       [&](const std::filesystem::path& f) { std::filesystem::create_symlink(outside.path() / "t.json", f); },
       "asset path \"templates/t.json\" leads outside the asset folder through a link"},
      {"over 16 MiB", [](const std::filesystem::path& f) { writeBytes(f, R"({"root": {}})" + std::string(16 << 20, ' ')); },
       "cannot read: larger than the 16 MiB such a file may hold"},
  };
  writeAsset("scenes/broken.json", R"({"nodes": [{"instance": "templates/t.json"}]})");
  std::filesystem::create_directories(assets_.path() / "templates");
  engine().scenes().load("Yard");
  runFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path file = assets_.path() / "templates/t.json";
    // Clears whatever the previous case left, be it a FIFO, a folder or a link; for a link only
    // the link goes and its target stays.
    std::filesystem::remove_all(file);
    // A plain read would wait for a writer on the FIFO and find no end in /dev/zero, so the kind
    // of file and the target of the link have to be checked before reading.
    c.make(file);
    LogCapture log;
    engine().scenes().load("Broken");
    runFrames(1);
    EXPECT_THAT(engine().scenes().lastError(), HasSubstr(c.expected));
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
    EXPECT_EQ(engine().scenes().activeName(), "Yard");
    EXPECT_NE(world().findByName("Hub"), nullptr);
  }
  // A link that stays inside the folder is followed.
  std::filesystem::remove_all(assets_.path() / "templates/t.json");
  std::filesystem::create_symlink(assets_.path() / "templates/crate.json", assets_.path() / "templates/t.json");
  // The same scene now loads although its template was refused several times, so a refusal must
  // not be remembered. The node has no name of its own and takes Crate from the template.
  engine().scenes().load("Broken");
  runFrames(1);
  EXPECT_EQ(engine().scenes().lastError(), "");
  EXPECT_NE(world().findByName("Crate"), nullptr);
}

// A chain of templates each holding the next is followed only to the limit: reading stops there, instead of
// going on file after file, a stack frame each, to the end of the chain.
TEST_F(SceneFiles, ALongChainOfTemplatesIsReadOnlyToTheLimit) {
  // The last file names chain3000, which is not written, so a reader that went all the way would
  // report a missing file and not the limit.
  for (int k = 0; k < 3000; ++k)
    writeAsset("templates/chain" + std::to_string(k) + ".json",
               R"({"root": {"children": [{"instance": "templates/chain)" + std::to_string(k + 1) + R"(.json"}]}})");
  writeAsset("scenes/broken.json", R"({"nodes": [{"instance": "templates/chain0.json"}]})");
  engine().scenes().load("Broken");
  runFrames(1);
  const std::string& error = engine().scenes().lastError();
  // chain0 to chain15 are the 16 templates allowed, and chain16 is the 17th, so the error carries
  // its name.
  EXPECT_THAT(error, HasSubstr(fileOf("templates/chain16.json") + ": instances nested more than 16 templates deep"));
  EXPECT_EQ(error.find("chain17.json"), std::string::npos) << "read past the limit";
}

// Templates read earlier, each within the limit, still cannot be stacked past it.
TEST_F(SceneFiles, TemplatesReadEarlierCannotBeStackedPastTheLimit) {
  for (int k = 0; k < 17; ++k) {
    std::string inner = k < 16 ? R"({"instance": "templates/deep)" + std::to_string(k + 1) + R"(.json"})" : "";
    writeAsset("templates/deep" + std::to_string(k) + ".json", R"({"root": {"children": [)" + inner + "]}}");
  }
  // Read from the innermost outwards, so each finds the one it holds already read. deep1 with
  // deep2 to deep16 makes 16 templates and still passes.
  for (int k = 16; k >= 1; --k) EXPECT_NO_THROW(engine().assets().templateAt("templates/deep" + std::to_string(k) + ".json"));
  // The first instance is at the limit and accepted; the second adds deep0 around the same chain
  // and makes 17.
  writeAsset("scenes/broken.json", R"({"nodes": [{"instance": "templates/deep1.json"}, {"instance": "templates/deep0.json"}]})");
  engine().scenes().load("Broken");
  runFrames(1);
  // The fault lies where deep0 instances deep1, not at the far end of the chain: the depth of a
  // template read earlier is counted where it is used.
  EXPECT_EQ(engine().scenes().lastError(),
            "scene load failed: " + fileOf("scenes/broken.json") + ": /nodes/1/instance: " + fileOf("templates/deep0.json") +
                ": /root/children/0/instance: instances nested more than 16 templates deep");
}

TEST_F(SceneFiles, ErrorsInsideATemplateNameTheTemplateFile) {
  writeAsset("templates/bad.json", R"({"root": {"components": [{"type": "Journaled", "label": 5}]}})");
  writeAsset("scenes/broken.json", R"({"nodes": [{"instance": "templates/bad.json"}]})");
  engine().scenes().load("Broken");
  runFrames(1);
  // Read from the left, the line goes inward: the scene file and its node, then the template file
  // and the component's field in it.
  EXPECT_EQ(engine().scenes().lastError(),
            "scene load failed: " + fileOf("scenes/broken.json") + ": /nodes/0/instance: " +
                fileOf("templates/bad.json") + ": /root/components/0/label: expected a text, got 5");
}

TEST_F(SceneFiles, BadBuildListIsReportedAndLeavesAnEmptyBuild) {
  // Replaces the good list from SetUp() before the list is first read; the entry lacks its "file".
  writeAsset("build.json", R"({"scenes": [{"name": "A"}]})");
  LogCapture log;
  // The list is read on this first question, inside the log capture. One bad entry leaves no
  // scenes at all, and the error is logged once.
  EXPECT_EQ(engine().scenes().countInBuild(), 0);
  ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
  EXPECT_THAT(log.messages(LogLevel::Error)[0], HasSubstr("/scenes/0: each scene needs a \"name\" and a \"file\""));
}

}  // namespace
}  // namespace airtime
