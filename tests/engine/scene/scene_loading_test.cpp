// Loading scenes by index and by name, replacing or adding, at once or in the background; objects kept
// across loads.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;

// Each test writes its request to the engine's Scenes, runs frames, and then looks the scenes'
// root nodes up by name in the world. SetUp puts three small scenes and the build list that names
// them into the asset folder, so every test starts from the same files. The title and level scenes
// carry a Journaled component, which makes the order of endings and beginnings visible in the
// journal. Plain loads need one frame to take effect, while background loads are waited for with
// runFramesUntil.
class SceneLoading : public EngineTest {
 protected:
  // Frames until done() holds; the background reader needs real time, so frames are spaced by a millisecond
  // (five seconds at the most).
  template <class Done>
  void runFramesUntil(Done done) {
    // The condition is asked before each frame, so one that already holds runs none. Running out
    // of frames raises no failure here, which is why callers check their condition again
    // afterwards.
    for (int frame = 0; frame < 5000 && !done(); ++frame) {
      runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void SetUp() override {
    writeAsset("scenes/title.json", R"({"nodes": [{"name": "Title", "components": [{"type": "Journaled", "label": "title"}]}]})");
    writeAsset("scenes/level.json", R"({"nodes": [{"name": "Level", "components": [{"type": "Journaled", "label": "level"}]}]})");
    writeAsset("scenes/extra.json", R"({"nodes": [{"name": "Extra"}]})");
    // The place in this array is the scene's index: Title is 0, Level 1 is 1, Extra is 2. The
    // scene "Level 1" holds a node called "Level", so scene lookups and node lookups use different
    // names.
    writeAsset("build.json", R"({"scenes": [{"name": "Title", "file": "scenes/title.json"},
                                            {"name": "Level 1", "file": "scenes/level.json"},
                                            {"name": "Extra", "file": "scenes/extra.json"}]})");
  }
};

TEST_F(SceneLoading, BuildListAnswersByIndexAndName) {
  Scenes& scenes = engine().scenes();
  EXPECT_EQ(scenes.countInBuild(), 3);
  EXPECT_TRUE(scenes.isInBuild("Level 1"));
  EXPECT_FALSE(scenes.isInBuild("Level 2"));
  // Names match by exact case.
  EXPECT_FALSE(scenes.isInBuild("level 1"));
}

TEST_F(SceneLoading, SingleLoadReplacesAtTheNextFrameAndKeptObjectsSurvive) {
  engine().scenes().load(0);
  EXPECT_EQ(world().findByName("Title"), nullptr);  // not before the next frame
  runFrames(1);
  ASSERT_NE(world().findByName("Title"), nullptr);
  Node& keeper = world().createNode("Keeper");
  keeper.addChild("Kept child");
  world().keepAcrossLoads(*keeper.find("Kept child"));  // keeps the whole tree from its top
  // Drops what loading the title scene wrote, so the entries compared below start with the next
  // load.
  journal().clear();

  engine().scenes().load("Level 1");
  runFrames(1);
  EXPECT_EQ(world().findByName("Title"), nullptr);
  EXPECT_NE(world().findByName("Level"), nullptr);
  EXPECT_NE(world().findByName("Keeper"), nullptr);
  // A load by name also sets the index: "Level 1" is entry 1 of the build list.
  EXPECT_EQ(engine().scenes().activeIndex(), 1);
  EXPECT_EQ(engine().scenes().activeName(), "Level 1");
  // The old scene ends before the new one begins.
  EXPECT_THAT(std::vector<std::string>(journal().begin(), journal().begin() + 4),
              ElementsAre("title:disable", "title:destroy", "level:create", "level:enable"));
}

TEST_F(SceneLoading, AdditiveLoadAddsAndKeepsTheActiveScene) {
  engine().scenes().load(1);
  runFrames(1);
  engine().scenes().load("Extra", LoadMode::Additive);
  runFrames(1);
  EXPECT_NE(world().findByName("Level"), nullptr);
  EXPECT_NE(world().findByName("Extra"), nullptr);
  // "Extra" was loaded last, yet the active scene is still the one from the single load.
  EXPECT_EQ(engine().scenes().activeName(), "Level 1");
  engine().scenes().load(0);
  runFrames(1);
  EXPECT_EQ(world().findByName("Extra"), nullptr);  // a single load replaces additive scenes too
}

TEST_F(SceneLoading, UnknownSceneIsReportedAndNothingChanges) {
  engine().scenes().load(0);
  runFrames(1);
  // Starts after the good load, so the errors compared below come from the two bad requests alone.
  LogCapture log;
  engine().scenes().load("Nowhere");
  // Valid indexes run from 0 to 2. Both bad requests fall before the same frame, and each gets its
  // own error, in the order of the calls.
  engine().scenes().load(7);
  runFrames(1);
  EXPECT_THAT(log.messages(LogLevel::Error),
              ElementsAre("scene load failed: no scene named \"Nowhere\" in the build list",
                          "scene load failed: no scene 7 in the build list (it has 3)"));
  // A failed single load must not take the current scene away first.
  EXPECT_NE(world().findByName("Title"), nullptr);
}

TEST_F(SceneLoading, CountsTheLoadsCarriedOutButNotTheFailedOnes) {
  Scenes& scenes = engine().scenes();
  EXPECT_EQ(scenes.loadsCarriedOut(), 0u);
  scenes.load(0);
  runFrames(1);
  // Single and additive loads count alike, so the counter stands at 2 after this one.
  scenes.load("Extra", LoadMode::Additive);
  runFrames(1);
  EXPECT_EQ(scenes.loadsCarriedOut(), 2u);
  scenes.load("Nowhere");
  runFrames(1);
  EXPECT_EQ(scenes.loadsCarriedOut(), 2u);
}

TEST_F(SceneLoading, ResourcesAreTemplatesUnderTheTemplatesFolder) {
  writeAsset("templates/Prefab/Box.json", R"({"root": {"name": "Box"}})");
  // The resource name is the path below templates/ without its extension: "Prefab/Box" reads
  // templates/Prefab/Box.json.
  const Node* box = world().loadResource("Prefab/Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), "Box");
  LogCapture log;
  EXPECT_EQ(world().loadResource("Prefab/Missing"), nullptr);
  // Seen from templates/, this name leads to build.json, which SetUp did write, so the refusal is
  // not explained by an absent file.
  EXPECT_EQ(world().loadResource("../build"), nullptr);  // nothing outside the asset folder
  EXPECT_THAT(log.messages(LogLevel::Error), ElementsAre(testing::HasSubstr("no resource \"Prefab/Missing\""),
                                                         testing::HasSubstr("no resource \"../build\"")));
}

// A coroutine that keeps only references to its arguments across the wait, so the scenes and the
// marks must outlive it. It holds the operation itself through a shared pointer.
Routine loadLevel(Scenes& scenes, std::vector<std::string>& marks) {
  std::shared_ptr<const AsyncOperation> op = scenes.loadInBackground("Level 1");
  marks.push_back(op->isDone() ? "done at once" : "loading");
  co_await waitFor(op);
  marks.push_back("loaded");
}

class Loader : public Component {};

TEST_F(SceneLoading, BackgroundLoadFinishesInALaterFrameAndWakesItsRoutine) {
  Node& host = world().createNode("Loader");
  // The background load replaces the current scene, so the routine's host is kept across it to let
  // the routine reach its last mark.
  world().keepAcrossLoads(host);
  std::vector<std::string> marks;
  world().startRoutine(host.addComponent<Loader>(), loadLevel(engine().scenes(), marks));
  // startRoutine runs the body up to its first wait, so this mark is there before any frame has
  // run.
  EXPECT_THAT(marks, ElementsAre("loading"));
  runFramesUntil([&] { return world().findByName("Level") != nullptr; });
  ASSERT_NE(world().findByName("Level"), nullptr);
  // One more frame leaves the waiting routine time to resume after the level's nodes have
  // appeared.
  runFrames(1);
  EXPECT_THAT(marks, ElementsAre("loading", "loaded"));
}

TEST_F(SceneLoading, FailedBackgroundLoadStillFinishesAndTheSceneStays) {
  engine().scenes().load(0);
  runFrames(1);
  // The build list still names this file, so the load passes the lookup and fails only on the
  // file's content.
  writeAsset("scenes/level.json", "{ not json");
  LogCapture log;
  std::shared_ptr<const AsyncOperation> op = engine().scenes().loadInBackground(1);
  runFramesUntil([&] { return op->isDone(); });
  // Done means finished, not succeeded: a routine waiting on a failed load is released as well.
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
  EXPECT_NE(world().findByName("Title"), nullptr);
}

}  // namespace
}  // namespace airtime
