// The phone's platform side as game code reaches it. The advertising and privacy SDK is a set of methods on
// the platform's current activity, called by name with text arguments and no result; the SDK answers with
// messages addressed to a scene object by name and to a method by name, with one text argument, which the
// engine delivers on the main thread at the start of a frame, between frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace airtime {

// An object of the platform side, reached by method name.
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  // Fire and forget: what a method does, and a method the object lacks, are the platform's concern.
  virtual void call(std::string_view method, const std::vector<std::string>& args) = 0;
};

class NativePlatform {
 public:
  virtual ~NativePlatform() = default;
  // The activity the game runs in, on which the SDK's methods are called; null where there is none.
  virtual std::shared_ptr<NativeObject> currentActivity() = 0;
};

// A component that takes the platform's messages to its node. Each message goes to the first active node of
// its object name and is offered to every live receiver on that node, in component order.
class NativeMessageReceiver {
 public:
  virtual ~NativeMessageReceiver() = default;
  // True when this component has a method of that name, which it has now run with the argument.
  virtual bool onNativeMessage(std::string_view method, const std::string& argument) = 0;
};

}  // namespace airtime
