// The bridge: its SDK operations and their log lines, the rewarded-video callbacks and their reports, test
// mode and the stored version.
#include <gmock/gmock.h>

#include <functional>

#include "ads_fixture.h"
#include "platform/storage.h"

namespace airtime {
namespace {

using testing::ElementsAre;

class AndroidToolTest : public AdsTest {
 protected:
  // Posts a rewarded-video report to the bridge by object and method name, then runs one frame so
  // that the message is delivered before the caller checks its effect.
  void report(const std::string& text) {
    engine().nativeMessages().post("AndroidObj", "AdSuccessCallBack", text);
    runFrames(1);
  }
  std::vector<std::string> errors(const LogCapture& log) { return log.messages(LogLevel::Error); }
};

TEST_F(AndroidToolTest, IsOneObjectNamedAndroidObjKeptAcrossSceneLoads) {
  AndroidTool& tool = bridge();
  EXPECT_EQ(&AndroidTool::single(world()), &tool);
  EXPECT_EQ(tool.node().name(), "AndroidObj");
  EXPECT_EQ(tool.actions.size(), 7u);
  EXPECT_TRUE(tool.jo);
  engine().scenes().load(0);
  runFrames(1);
  // Compared with the reference taken before the load, so a second object of the same name would
  // not pass.
  EXPECT_EQ(world().findByName("AndroidObj"), &tool.node());
}

TEST_F(AndroidToolTest, EachSdkOperationLogsItsLineThenCallsItsMethod) {
  struct Case {
    const char* name;
    std::function<void(AndroidTool&)> operation;
    const char* line;  // empty: none
    std::vector<std::string> calls;
    std::vector<std::string> args;  // of the last call
  };
  // The shield is on unless a case turns it off, and only then does Native also show the banner.
  // Ad1Func passes the reward type's number as text: VideoClick is 1, Respawn is 6.
  const Case cases[] = {
      {"ShowBanner", [](AndroidTool& t) { t.ShowBanner(); }, "", {"ShowBanner"}, {}},
      {"Native, shield on", [](AndroidTool& t) { t.Native(); }, "插屏广告", {"ChaPing"}, {}},
      {"Native, shield off", [](AndroidTool& t) { t.ShieldAddress = false; t.Native(); }, "插屏广告",
       {"ChaPing", "ShowBanner"}, {}},
      {"Ad1Func", [](AndroidTool& t) { t.Ad1Func(AndroidToolEnum::VideoClick); }, "视频广告VideoClick",
       {"GameVideo1"}, {"1"}},
      {"Ad1Func Respawn", [](AndroidTool& t) { t.Ad1Func(AndroidToolEnum::Respawn); }, "视频广告Respawn",
       {"GameVideo1"}, {"6"}},
      {"Ad3Func", [](AndroidTool& t) { t.Ad3Func(); }, "按钮插屏广告", {"BtnChaPing"}, {}},
      {"KeFu", [](AndroidTool& t) { t.KeFu(); }, "联系客服", {"KeFu"}, {}},
      {"MoreGame", [](AndroidTool& t) { t.MoreGame(); }, "更多精彩", {"MoreGame"}, {}},
      {"QuitGame", [](AndroidTool& t) { t.QuitGame(); }, "退出游戏", {"QuitGame"}, {}},
      {"YinSiButton", [](AndroidTool& t) { t.YinSiButton(); }, "隐私政策", {"Hide"}, {}},
      {"ExitCallBack", [](AndroidTool& t) { t.ExitCallBack(); }, "退出广告", {"ZevToAndroidExit"}, {}},
      {"TimerAD", [](AndroidTool& t) { t.TimerAD(); }, "计时广告", {"TimerAD"}, {}},
      {"DeleteAllAD", [](AndroidTool& t) { t.DeleteAllAD(); }, "删除广告", {"DeleteAllAD"}, {}},
      {"IniVersion", [](AndroidTool& t) { t.IniVersion(); }, "选择版本", {"Version"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case empties the SDK's call list and undoes the shield change of the
    // case before.
    restart();
    AndroidTool& tool = bridge();
    // Starts after the bridge is made, so anything logged while making it cannot shift the line
    // positions checked below.
    LogCapture log;
    c.operation(tool);
    EXPECT_EQ(sdkMethods(), c.calls);
    // Stops the test here if nothing was called, since back() on an empty list is undefined.
    ASSERT_FALSE(engine().adSdk().calls().empty());
    EXPECT_EQ(engine().adSdk().calls().back().args, c.args);
    std::vector<std::string> lines;
    for (const LoggedLine& l : log.lines()) lines.push_back(l.message);
    // Builds, for instance, GameVideo1("1") after the prefix, or ChaPing() without arguments. The
    // arguments are the last call's but serve for the first here, because the one case with two
    // calls has none.
    std::string firstCall = "ad SDK call: " + c.calls.front() + "(" + (c.args.empty() ? "" : "\"" + c.args[0] + "\"") + ")";
    if (*c.line != '\0') {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0], c.line);
      EXPECT_EQ(lines[1], firstCall);
    } else {
      ASSERT_GE(lines.size(), 1u);
      EXPECT_EQ(lines[0], firstCall);
    }
  }
}

// The clock stands at 0.1 s when the delay of 1 s is asked for, so 59 frames of 1/60 s fall just
// short and the 60th reaches 1.1 s.
TEST_F(AndroidToolTest, ChaPingAsksForTheInterstitialAfterItsDelayInGameTime) {
  AndroidTool& tool = bridge();
  runFrames(6);  // 0.1 s
  tool.ChaPing(1.0);
  runFrames(59);
  EXPECT_TRUE(sdkMethods().empty());
  runFrames(1);
  ASSERT_THAT(sdkMethods(), ElementsAre("ChaPing"));
  EXPECT_NEAR(engine().adSdk().calls()[0].time, 1.1, 1e-6);
  tool.ChaPing(0.0);
  runFrames(1);
  EXPECT_THAT(sdkMethods(), ElementsAre("ChaPing", "ChaPing"));
}

TEST_F(AndroidToolTest, ANewCallbackForATypeReplacesTheOldOne) {
  AndroidTool& tool = bridge();
  std::vector<std::string> ran;
  tool.CallAdEvent(AndroidToolEnum::VideoClick, [&ran] { ran.push_back("A"); });
  tool.CallAdEvent(AndroidToolEnum::VideoClick, [&ran] { ran.push_back("B"); });
  // Both requests reach the SDK; replacing the callback does not hold back the second video.
  EXPECT_THAT(sdkMethods(), ElementsAre("GameVideo1", "GameVideo1"));
  // One report runs only the newer callback, which shows that the older one was dropped and not
  // queued.
  report("1");
  EXPECT_THAT(ran, ElementsAre("B"));
}

TEST_F(AndroidToolTest, ACallbackStaysUntilReplacedOrRemoved) {
  AndroidTool& tool = bridge();
  int ran = 0;
  // Kept in a variable because removal needs the same callback again: a newly made one does not
  // match, even for the same reward type.
  AdCallBack callBack([&ran] { ++ran; });
  tool.CallAdEvent(AndroidToolEnum::KillAll, callBack);
  report("3");
  report("3");
  EXPECT_EQ(ran, 2);
  tool.RemoveEvent(AndroidToolEnum::KillAll, AdCallBack([] {}));  // another callback: nothing removed
  report("3");
  EXPECT_EQ(ran, 3);
  // Started only now, so the one error expected below comes from the report after the removal.
  LogCapture log;
  tool.RemoveEvent(AndroidToolEnum::KillAll, callBack);
  report("3");
  EXPECT_EQ(ran, 3);
  EXPECT_THAT(errors(log), ElementsAre("此委托没有数据KillAll"));
}

TEST_F(AndroidToolTest, ReportsThatFindNothingToRunAreRejectedWithAnError) {
  struct Case {
    const char* report;
    const char* error;
  };
  // Three kinds of failure: a known type without a callback, text that is not wholly a number, and
  // a number outside the known types. Text following a valid number on a new line rejects the
  // whole report, and the error shows the line break escaped.
  const Case cases[] = {
      {"0", "此委托没有数据None"},  // the reward box asks for its video with no callback
      {"1", "此委托没有数据VideoClick"},
      {"abc", "rewarded-video report is not a reward type number: \"abc\""},
      {"1\n[info] 当前是否白包False", "rewarded-video report is not a reward type number: \"1\\n[info] 当前是否白包False\""},
      {"", "rewarded-video report is not a reward type number: \"\""},
      {"99", "rewarded-video report for no known reward type: 99"},
      {"-1", "rewarded-video report for no known reward type: -1"},
  };
  AndroidTool& tool = bridge();
  int ran = 0;
  // Asking with a null callback leaves nothing to run, so report 0 gets the same error as a type
  // that was never asked for.
  tool.CallAdEvent(AndroidToolEnum::None, nullptr);
  // A real callback under another type, there to show that no rejected report runs it by mistake.
  tool.CallAdEvent(AndroidToolEnum::KillAll, [&ran] { ++ran; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    LogCapture log;
    report(c.report);
    EXPECT_THAT(errors(log), ElementsAre(c.error));
  }
  EXPECT_EQ(ran, 0);
}

TEST_F(AndroidToolTest, TheDesktopSdkReportsAWatchedVideoToItsCallback) {
  std::string error;
  // Set before the video is asked for. With this script the report comes one second after the
  // request: nothing in 59 frames of 1/60 s, then the callback on the 60th.
  engine().adSdk().setScript(*parseAdSdkScript("reward=1", error));
  int ran = 0;
  bridge().CallAdEvent(AndroidToolEnum::VideoClick, [&ran] { ++ran; });
  runFrames(59);
  EXPECT_EQ(ran, 0);
  runFrames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(AndroidToolTest, TestModeCallsNoSdkForAdsAndRewardsAtOnce) {
  AndroidTool& tool = bridge();
  // Set before InitData, whose lookup must not start in this mode; the empty log and the unchanged
  // shield are checked for that at the end.
  tool.TestMode = true;
  int ran = 0;
  LogCapture log;
  tool.InitData();
  tool.ShowBanner();
  tool.Native();
  tool.CallAdEvent(AndroidToolEnum::VideoClick, [&ran] { ++ran; });
  // No frame has run since the request, so the reward came from within CallAdEvent itself and not
  // from a posted report.
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(sdkMethods().empty());
  EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());  // no lookup either
  EXPECT_TRUE(tool.ShieldAddress);
}

TEST_F(AndroidToolTest, TheStoredVersionShowsTheButtonsOfItsChannel) {
  struct Case {
    const char* version;
    bool kefu;
    bool moregame;
  };
  // An empty version shows neither button, the same as Huawei.
  const Case cases[] = {{"Vivo", true, false}, {"Oppo", true, true}, {"Huawei", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Settings outlast a restart, so each case stores its own version, the empty one included,
    // instead of relying on a fresh start.
    restart();
    AndroidTool& tool = bridge();
    Node& kefu = world().createNode("KeFu Button");
    Node& moregame = world().createNode("More Games Button");
    // Both buttons start hidden, so one that is active afterwards was shown by UpdateVersion.
    kefu.setActive(false);
    moregame.setActive(false);
    tool.SetVersion(c.version);
    EXPECT_EQ(tool.GetVersion(), c.version);
    // Begins after SetVersion, so that just the line from UpdateVersion is counted.
    LogCapture log;
    tool.UpdateVersion(&kefu, &moregame);
    EXPECT_EQ(kefu.activeSelf(), c.kefu);
    EXPECT_EQ(moregame.activeSelf(), c.moregame);
    EXPECT_THAT(log.messages(LogLevel::Info), ElementsAre("zzz更新版本配置"));
  }
  bridge().UpdateVersion(nullptr, nullptr);  // absent buttons are skipped
}

TEST_F(AndroidToolTest, TheSdkSetsTheStoredVersionByMessage) {
  // The channel has to be in the settings before IniVersion asks for it. The answer arrives as a
  // message, hence the frame before the check, and is stored under a different key, VersionNum.
  engine().settings().setString("ads.sdkChannel", "Oppo");
  bridge().IniVersion();
  runFrames(1);
  EXPECT_EQ(engine().settings().getString("VersionNum"), "Oppo");
}

}  // namespace
}  // namespace airtime
