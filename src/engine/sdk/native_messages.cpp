/*
 * Passes queued platform messages to scene components. Posting only touches the queue under the
 * lock; the frame start empties it and looks up each target then, so an object need not exist yet
 * when its message is posted.
 */
#include "engine/sdk/native_messages.h"

#include <utility>

#include "platform/log.h"
#include "platform/native_platform.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

void NativeMessages::post(std::string objectName, std::string method, std::string argument) {
  std::lock_guard lock(mutex_);
  queued_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void NativeMessages::beginFrame() {
  std::vector<Message> due;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but delivered without it: a receiver that posts would otherwise
    // lock the same mutex twice.
    due.swap(queued_);
  }
  for (const Message& m : due) deliver(m);
}

void NativeMessages::deliver(const Message& message) {
  auto describe = [&message] {
    return message.method + "(\"" + log::printable(message.argument) + "\") to \"" +
           log::printable(message.objectName) + "\"";
  };
  Node* node = world_.findByName(message.objectName);
  if (node == nullptr) {
    log::warning("platform message " + describe() + ": there is no such object");
    return;
  }
  // Gathered first: a receiver may add, remove or disable components while it runs.
  std::vector<Ref<Component>> receivers;
  for (std::size_t i = 0; i < node->componentCount(); ++i) {
    Component& c = node->component(i);
    if (dynamic_cast<NativeMessageReceiver*>(&c) != nullptr) receivers.emplace_back(c);
  }
  bool taken = false;
  // Each is checked again, since an earlier receiver may have destroyed or disabled it. The call
  // stands left of the || so that a true taken does not skip later receivers.
  for (const Ref<Component>& r : receivers) {
    if (r && r->isActiveAndEnabled())
      taken = dynamic_cast<NativeMessageReceiver&>(*r).onNativeMessage(message.method, message.argument) || taken;
  }
  if (!taken) log::warning("platform message " + describe() + ": no component there has that method");
}

}  // namespace airtime
