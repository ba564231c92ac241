// One instance slot per component type. Reading it gives the stored instance; with none stored (or after a
// scene load, or once the instance is destroyed) it looks up the first live component of the type in the
// loaded scenes and stores that.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/world.h"

namespace airtime {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance(World& world) {
    std::uint64_t loads = world.scenes().loadsCarriedOut();
    if (slot_.world != &world || slot_.loads != loads) slot_ = {nullptr, &world, loads};
    if (!slot_.instance) slot_.instance = world.findFirstActive<T>();
    return slot_.instance.get();
  }
  static void SetInstance(World& world, T* instance) {
    slot_ = {instance, &world, world.scenes().loadsCarriedOut()};
  }

 private:
  struct Slot {
    Ref<T> instance;
    const World* world = nullptr;  // the slot belongs to one running game
    std::uint64_t loads = 0;
  };
  static inline Slot slot_;
};

}  // namespace airtime
