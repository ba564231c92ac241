// Platform messages: delivered at the start of the next frame, in order, to the live receivers on the named
// object; one that finds no object or no method is logged and dropped.
#include <gmock/gmock.h>

#include <thread>

#include "platform/native_platform.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Receiver : public Component, public NativeMessageReceiver {
 public:
  bool onNativeMessage(std::string_view method, const std::string& argument) override {
    // Returning false tells the sender that this component has no such method; the last test gets
    // its "no component there has that method" warning this way.
    if (method != "Report") return false;
    // The frame number is stamped at delivery, not at posting, so "1@3" reads as argument 1 handed
    // over in frame 3.
    got.push_back(argument + "@" + std::to_string(world().time().frameCount()));
    return true;
  }
  std::vector<std::string> got;
};

class NativeMessagesTest : public EngineTest {
 protected:
  void SetUp() override { receiver_ = &world().createNode("Bridge").addComponent<Receiver>(); }
  void post(std::string object, std::string method, std::string argument) {
    engine().nativeMessages().post(std::move(object), std::move(method), std::move(argument));
  }
  Receiver* receiver_ = nullptr;
};

TEST_F(NativeMessagesTest, ArriveAtTheStartOfTheNextFrameInTheOrderPosted) {
  runFrames(2);
  post("Bridge", "Report", "1");
  post("Bridge", "Report", "2");
  // post() only queues: even on this same thread the receiver hears nothing until a frame runs.
  // Two frames are over, so delivery falls in frame 3.
  EXPECT_TRUE(receiver_->got.empty());
  runFrames(1);
  EXPECT_THAT(receiver_->got, ElementsAre("1@3", "2@3"));
}

TEST_F(NativeMessagesTest, MayBePostedFromAnotherThread) {
  std::thread platform([this] { post("Bridge", "Report", "from java"); });
  // Joining before the frame runs means the message is queued by then, so the expected frame
  // number does not depend on thread timing.
  platform.join();
  runFrames(1);
  EXPECT_THAT(receiver_->got, ElementsAre("from java@1"));
}

TEST_F(NativeMessagesTest, GoToEveryLiveReceiverOnTheNodeOnly) {
  Node& bridge = *world().findByName("Bridge");
  auto& second = bridge.addComponent<Receiver>();
  auto& disabled = bridge.addComponent<Receiver>();
  // Disabled before the post and still so at delivery, which makes this component not live
  // although its node is.
  disabled.setEnabled(false);
  auto& elsewhere = world().createNode("Other").addComponent<Receiver>();
  post("Bridge", "Report", "x");
  runFrames(1);
  EXPECT_THAT(receiver_->got, ElementsAre("x@1"));
  EXPECT_THAT(second.got, ElementsAre("x@1"));
  EXPECT_TRUE(disabled.got.empty());
  EXPECT_TRUE(elsewhere.got.empty());
}

TEST_F(NativeMessagesTest, OnesThatFindNoObjectOrNoMethodAreLoggedAndDropped) {
  LogCapture log;
  post("Nobody", "Report", "1");
  // The argument holds a real line break; the warning must show it escaped so that one dropped
  // message stays one line of the log.
  post("Bridge", "Unknown", "line\nbreak");
  runFrames(1);
  EXPECT_TRUE(receiver_->got.empty());
  EXPECT_THAT(log.messages(LogLevel::Warning),
              ElementsAre(HasSubstr("Report(\"1\") to \"Nobody\": there is no such object"),
                          HasSubstr("Unknown(\"line\\nbreak\") to \"Bridge\": no component there has that method")));
}

}  // namespace
}  // namespace airtime
