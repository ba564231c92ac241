/*
 * Queues scene loads and carries them out in processRequests(). load() and loadFile() leave the
 * reading to that moment, while loadInBackground() starts a task that reads and parses the file
 * ahead of time. In both cases carryOut() builds the nodes, and it replaces the running scene only
 * once the new one is complete.
 */
#include "engine/scene/scene_manager.h"

#include <chrono>

#include "engine/log/printable.h"
#include "engine/scene/asset_store.h"
#include "platform/component_registry.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_runtime.h"
#include "platform/log.h"

namespace airtime {

SceneManager::SceneManager(SceneRuntime& runtime, AssetStore& assets, BuildList build)
    : runtime_(runtime), assets_(assets), build_(std::move(build)) {}

// A bad index or file does not throw here. The error travels in the request and is reported when
// its turn comes in processRequests().
SceneManager::Request SceneManager::requestFor(int buildIndex, LoadMode mode) const {
  Request r;
  r.buildIndex = buildIndex;
  r.mode = mode;
  if (buildIndex < 0 || buildIndex >= build_.size()) {
    r.error = "no scene " + std::to_string(buildIndex) + " in the build list (it has " +
              std::to_string(build_.size()) + ")";
    return r;
  }
  try {
    r.file = assets_.fileOf(build_.at(buildIndex).file);
  } catch (const SceneFileError& e) {
    r.error = e.what();
  }
  return r;
}

SceneManager::Request SceneManager::requestFor(std::string_view name, LoadMode mode) const {
  int index = build_.indexOf(name);
  if (index >= 0) return requestFor(index, mode);
  Request r;
  r.mode = mode;
  r.error = "no scene named " + inQuotes(name) + " in the build list" +
            (build_.problem().empty() ? "" : " (" + build_.problem() + ")");
  return r;
}

// False before the first Single load succeeds, and also while the runtime is tearing nodes down.
bool SceneManager::activeSceneLoaded() const { return !activeName_.empty() && !runtime_.tearingDown(); }

void SceneManager::load(int buildIndex, LoadMode mode) { requests_.push_back(requestFor(buildIndex, mode)); }

void SceneManager::load(std::string_view name, LoadMode mode) { requests_.push_back(requestFor(name, mode)); }

void SceneManager::loadFile(const std::filesystem::path& file, LoadMode mode) {
  Request r;
  r.file = file;
  r.mode = mode;
  requests_.push_back(std::move(r));
}

std::shared_ptr<const AsyncOperation> SceneManager::loadInBackground(int buildIndex, LoadMode mode) {
  return inBackground(requestFor(buildIndex, mode));
}

std::shared_ptr<const AsyncOperation> SceneManager::loadInBackground(std::string_view name, LoadMode mode) {
  return inBackground(requestFor(name, mode));
}

std::shared_ptr<const AsyncOperation> SceneManager::inBackground(Request request) {
  request.done = std::make_shared<AsyncOperation>();
  // A bad request starts no task but is queued all the same, so its operation is still finished by
  // processRequests().
  if (request.error.empty()) {
    std::filesystem::path file = request.file;
    request.document = std::async(std::launch::async, [file] { return readJsonFile(file, file.string()); });
  }
  std::shared_ptr<const AsyncOperation> done = request.done;
  requests_.push_back(std::move(request));
  return done;
}

void SceneManager::processRequests() {
  std::vector<Request> waiting;
  std::vector<Request> ready;
  for (Request& r : requests_) {
    // Requests without a task have no valid future and count as ready. The zero wait only polls,
    // so a slow file does not hold up the frame; later requests may overtake it.
    bool reading = r.document.valid() && r.document.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    (reading ? waiting : ready).push_back(std::move(r));
  }
  // Replaced before the loads run: callbacks of the new scene may call load(), and those requests
  // must land in requests_ for the next call.
  requests_ = std::move(waiting);
  for (Request& r : ready) {
    carryOut(r);
    // Finished after a failed load as well, so whoever waits on the operation is not left hanging.
    if (r.done) r.done->finish();
  }
}

void SceneManager::carryOut(Request& request) {
  if (!request.error.empty()) return fail("scene load failed: " + request.error);
  SceneFileReader::SceneContents contents;
  try {
    // get() rethrows a SceneFileError raised in the task, so both ways of reading fail through the
    // catch below.
    nlohmann::json document =
        request.document.valid() ? request.document.get() : readJsonFile(request.file, request.file.string());
    contents = SceneFileReader(runtime_, runtime_.registry(), assets_).readScene(document, request.file.string());
  } catch (const SceneFileError& e) {
    return fail(std::string("scene load failed: ") + e.what());
  }

  int handle = nextHandle_++;
  if (request.mode == LoadMode::Single) {
    // An Additive load skips this block and leaves the active scene's handle, index and name as
    // they are.
    runtime_.unloadAllButKept();
    runtime_.setActiveSceneHandle(handle);
    activeIndex_ = request.buildIndex;
    // Outside the build list the name comes from the document or else from the file:
    // "maps/arena.json" without a "scene" is called "arena".
    activeName_ = request.buildIndex >= 0 ? build_.at(request.buildIndex).name
                                          : (contents.name.empty() ? request.file.stem().string() : contents.name);
  }
  lastError_.clear();
  ++loadsCarriedOut_;
  // Comes last, because adopt() runs component callbacks, and they should find the new scene's
  // handle, name and index in place.
  runtime_.adopt(std::move(contents.roots), handle);
}

void SceneManager::fail(const std::string& error) {
  lastError_ = error;
  log::error(error);
}

}  // namespace airtime
