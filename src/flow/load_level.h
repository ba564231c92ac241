// The level-load step of the scene state machines. Entered with a scene of the build, it loads it, at once for
// the menus (names beginning with "M") and otherwise once the start-of-level ad placement lets the player go
// on; either way it logs "LOAD COMPLETE", sends loadedEvent and finishes in the frame it is entered, before the
// load itself happens. A name not in the build sends failedEvent and loads nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/routine.h"
#include "platform/state_machine.h"

namespace airtime {

class LoadLevel final : public StateStep {
 public:
  std::string levelName;
  bool additive = false;
  bool async = false;  // in the background
  std::string loadedEvent;
  bool dontDestroyOnLoad = false;  // keeps the top object of the machine's node through the load
  std::string failedEvent;
  // The background load started last, until it is done.
  std::shared_ptr<const AsyncOperation> pendingLoad;

  void visitFields(FieldVisitor& f) override;
  void onEnter() override;
  // Starts the load of levelName as additive and async say, with its log line.
  void loadLenevl();
};

}  // namespace airtime
