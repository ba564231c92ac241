// Messages from the platform side to scene objects (the ad SDK's reports): posted from any thread, delivered
// on the main thread at the start of the next frame, in the order they were posted. Each goes to the first
// active node of its object name and is offered to every live NativeMessageReceiver there; a message that
// finds no such object, or no component with that method, is logged and dropped.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace airtime {

class World;

class NativeMessages final : public EngineSystem {
 public:
  explicit NativeMessages(World& world) : world_(world) {}

  void post(std::string objectName, std::string method, std::string argument);
  // Delivers what was posted before this frame began; what those deliveries post waits for the next frame.
  void beginFrame() override;

 private:
  struct Message {
    std::string objectName;
    std::string method;
    std::string argument;
  };
  void deliver(const Message& message);

  World& world_;
  std::mutex mutex_;
  std::vector<Message> queued_;
};

}  // namespace airtime
