// Scene loading by build index, by name or by file, at once or in the background. Loads are carried out at
// the start of a frame; a scene that fails to load is reported in one line and the running scene stays.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/build_list.h"
#include "platform/world.h"

namespace airtime {

class AssetStore;
class SceneRuntime;

class SceneManager final : public Scenes {
 public:
  SceneManager(SceneRuntime& runtime, AssetStore& assets, BuildList build);

  const BuildList& build() const { return build_; }
  int countInBuild() const override { return build_.size(); }
  bool isInBuild(std::string_view name) const override { return build_.indexOf(name) >= 0; }
  int activeIndex() const override { return activeIndex_; }
  std::string activeName() const override { return activeName_; }
  bool activeSceneLoaded() const override;
  void load(int buildIndex, LoadMode mode = LoadMode::Single) override;
  void load(std::string_view name, LoadMode mode = LoadMode::Single) override;
  std::shared_ptr<const AsyncOperation> loadInBackground(int buildIndex, LoadMode mode = LoadMode::Single) override;
  std::shared_ptr<const AsyncOperation> loadInBackground(std::string_view name,
                                                         LoadMode mode = LoadMode::Single) override;

  // A scene file that need not be in the build list (a path given on the command line).
  void loadFile(const std::filesystem::path& file, LoadMode mode = LoadMode::Single);
  // Carries out the loads asked for so far whose files are read; called at the start of each frame.
  void processRequests();
  std::uint64_t loadsCarriedOut() const override { return loadsCarriedOut_; }
  // The one-line error of the last load that failed, or empty.
  const std::string& lastError() const { return lastError_; }

 private:
  struct Request {
    int buildIndex = -1;  // -1: a file outside the build list
    std::filesystem::path file;
    LoadMode mode = LoadMode::Single;
    std::shared_ptr<AsyncOperation> done;      // background loads only
    std::future<nlohmann::json> document;      // background loads only: read and parsed off the main thread
    std::string error;                          // set when the request itself is bad
  };

  Request requestFor(int buildIndex, LoadMode mode) const;
  Request requestFor(std::string_view name, LoadMode mode) const;
  std::shared_ptr<const AsyncOperation> inBackground(Request request);
  void carryOut(Request& request);
  void fail(const std::string& error);

  SceneRuntime& runtime_;
  AssetStore& assets_;
  BuildList build_;
  std::vector<Request> requests_;
  int activeIndex_ = -1;
  std::string activeName_;
  int nextHandle_ = 1;
  std::uint64_t loadsCarriedOut_ = 0;
  std::string lastError_;
};

}  // namespace airtime
