// Interstitial mediation on the desktop networks: the order providers are tried in, the raised order, the
// last-resort ad, re-caching after each Show, and the singleton that finds the manager again.
#include <gmock/gmock.h>

#include "ads/interstitial_test.h"
#include "ads_fixture.h"
#include "platform/storage.h"

namespace airtime {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MediationTest : public AdsTest {
 protected:
  // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that returns
  // a value. A test that expects no manager must call GetOrCreate itself, since this dereferences
  // the result.
  GlobalInterstitialManager& manager() {
    GlobalInterstitialManager* m = GlobalInterstitialManager::GetOrCreate(world());
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // The desktop networks take their readiness from these settings, which may be changed after the
  // manager has been made.
  void ready(bool mirrabel, bool ostrelAds) {
    engine().settings().setInt("ads.mirrabel.ready", mirrabel ? 1 : 0);
    engine().settings().setInt("ads.ostrelAds.ready", ostrelAds ? 1 : 0);
  }
  // Keeps the manager's own lines in the order logged and leaves out the rest. "displaying last
  // resort ad" starts with "displaying", so it is kept too.
  std::vector<std::string> mediationLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& m : log.messages(LogLevel::Info))
      if (m.starts_with("displaying") || m.starts_with("not yet")) lines.push_back(m);
    return lines;
  }
  DesktopMirrabel& mirrabel() { return engine().interstitialNetworks().mirrabel(); }
  DesktopOstrelAds& ostrelAds() { return engine().interstitialNetworks().ostrelAds(); }
};

// The same address before and after the scene load shows that the manager was kept and not
// rebuilt. Caching waits for its start, which is why a frame is run before the first check; with
// no location given, the network records "Default".
TEST_F(MediationTest, TheManagerIsMadeOnceFromItsTemplateKeptAcrossLoadsAndCachesAtItsStart) {
  GlobalInterstitialManager& first = manager();
  EXPECT_EQ(GlobalInterstitialManager::GetOrCreate(world()), &first);
  EXPECT_EQ(first.mirrabelOrder, 1);
  EXPECT_EQ(first.ostrelAdsOrder, 2);
  runFrames(1);
  EXPECT_THAT(mirrabel().cached(), ElementsAre("Default"));  // Cache with no location
  engine().scenes().load(0);
  runFrames(1);
  EXPECT_EQ(GlobalInterstitialManager::GetOrCreate(world()), &first);
}

// Providers are tried from the lowest order number up. With 1 and 2, mirrabel comes first; raised
// to 3, it falls behind the other's 2. Each provider without an ad logs "not yet cached", and the
// first with one shows it and ends the walk. If none has one, the first in the order is asked
// anyway as a last resort, and with nothing ready the shown lists stay empty.
TEST_F(MediationTest, ShowTriesTheProvidersInOrderAndFallsBackToTheFirst) {
  struct Case {
    const char* name;
    bool mirrabelReady;
    bool ostrelAdsReady;
    int mirrabelOrder;
    std::vector<std::string> lines;
    std::vector<std::string> mirrabelShown;
    std::vector<std::string> ostrelAdsShown;
  };
  const Case cases[] = {
      {"both ready", true, true, 1, {"displaying ad with MirrabelInterstitialImpl"}, {"level_end"}, {}},
      {"only the second ready", false, true, 1,
       {"not yet cached ad MirrabelInterstitialImpl", "displaying ad with OstrelAdsInterstitialImpl"}, {}, {"level_end"}},
      {"the first raised to 3", true, true, 3, {"displaying ad with OstrelAdsInterstitialImpl"}, {}, {"level_end"}},
      {"neither ready", false, false, 1,
       {"not yet cached ad MirrabelInterstitialImpl", "not yet cached ad OstrelAdsInterstitialImpl",
        "displaying last resort ad with MirrabelInterstitialImpl"},
       {}, {}},
      {"neither ready, the first raised", false, false, 3,
       {"not yet cached ad OstrelAdsInterstitialImpl", "not yet cached ad MirrabelInterstitialImpl",
        "displaying last resort ad with OstrelAdsInterstitialImpl"},
       {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so the shown lists start empty.
    restart();
    ready(c.mirrabelReady, c.ostrelAdsReady);
    GlobalInterstitialManager& m = manager();
    m.Enable();  // built with the default orders; a changed order counts from the next sort
    m.mirrabelOrder = c.mirrabelOrder;
    LogCapture log;
    m.Show("level_end");
    EXPECT_EQ(mediationLines(log), c.lines);
    EXPECT_EQ(mirrabel().shown(), c.mirrabelShown);
    EXPECT_EQ(ostrelAds().shown(), c.ostrelAdsShown);
    // The provider list belongs to the class and not to this manager; Disable empties it before
    // the next case begins.
    m.Disable();
  }
}

// With both orders at zero or below the list is empty, so Show has no first provider for a last
// resort and logs nothing. The orders are set before the first frame, so the start's Cache finds
// no provider either. 61 frames take in the re-cache that Show puts off by a second.
TEST_F(MediationTest, AnOrderOfZeroOrLessLeavesTheProviderOut) {
  GlobalInterstitialManager& m = manager();
  m.mirrabelOrder = 0;
  m.ostrelAdsOrder = -1;
  LogCapture log;
  m.Show("x");
  EXPECT_THAT(GlobalInterstitialManager::adProviders, IsEmpty());
  EXPECT_THAT(mediationLines(log), IsEmpty());
  EXPECT_FALSE(m.IsCached("x"));
  runFrames(61);  // its re-cache finds nothing to ask
  EXPECT_THAT(mirrabel().cached(), IsEmpty());
}

// Each Show has its own one-second timer, and a later one neither replaces nor restarts an earlier
// one. The second Show comes 30 frames after the first. After 31 more, 61 have passed since the
// first and its re-cache is in; another 30 bring the second's. The last 120 frames would reveal a
// timer that repeats.
TEST_F(MediationTest, EachShowReCachesItsLocationASecondLater) {
  ready(true, false);
  GlobalInterstitialManager& m = manager();
  runFrames(1);  // the start's Cache
  m.Show("pause");
  runFrames(30);
  m.Show("pause");
  EXPECT_THAT(mirrabel().cached(), ElementsAre("Default"));
  runFrames(31);
  EXPECT_THAT(mirrabel().cached(), ElementsAre("Default", "pause"));
  runFrames(30);
  EXPECT_THAT(mirrabel().cached(), ElementsAre("Default", "pause", "pause"));
  runFrames(120);
  EXPECT_EQ(mirrabel().cached().size(), 3u);  // each routine caches once
}

// The re-cache from Show would come due after one second. Disable comes first, and two seconds
// later the list still holds just the entry from the manager's start.
TEST_F(MediationTest, AReCacheAfterDisableAsksNothing) {
  GlobalInterstitialManager& m = manager();
  runFrames(1);
  m.Show("x");
  m.Disable();
  runFrames(120);
  EXPECT_THAT(mirrabel().cached(), ElementsAre("Default"));
}

// The flags change while the manager is running, so IsCached has to ask the providers afresh on
// each call. With just the second one ready the answer is true: a first provider without an ad
// doesn't end the search.
TEST_F(MediationTest, IsCachedWhenAnyProviderHasAnAdReady) {
  GlobalInterstitialManager& m = manager();
  ready(false, false);
  EXPECT_FALSE(m.IsCached("x"));
  ready(false, true);
  EXPECT_TRUE(m.IsCached("x"));
}

// Enable puts one handler on each of these two mirrabel events, and Disable must take them off
// again. Otherwise they would stay subscribed after the provider list is emptied, and enabling
// again would add to them.
TEST_F(MediationTest, DisableStopsTheProvidersAndEmptiesTheList) {
  GlobalInterstitialManager& m = manager();
  m.Enable();
  EXPECT_EQ(GlobalInterstitialManager::adProviders.size(), 2u);
  EXPECT_EQ(mirrabel().didDisplayInterstitial().size(), 1u);
  EXPECT_EQ(mirrabel().didFailToLoadInterstitial().size(), 1u);
  m.Disable();
  EXPECT_THAT(GlobalInterstitialManager::adProviders, IsEmpty());
  EXPECT_EQ(mirrabel().didDisplayInterstitial().size(), 0u);
  EXPECT_EQ(mirrabel().didFailToLoadInterstitial().size(), 0u);
  m.Enable();  // built again
  EXPECT_EQ(GlobalInterstitialManager::adProviders.size(), 2u);
}

// The identifier is set before Enable because that is when the network is started with it.
TEST_F(MediationTest, TheSecondNetworkStartsWithTheGamesIdentifier) {
  GlobalInterstitialManager& m = manager();
  m.ostrelAdsAndroidID = "game-1234";
  LogCapture log;
  m.Enable();
  EXPECT_THAT(log.messages(LogLevel::Info), testing::Contains(testing::HasSubstr("initialised for game \"game-1234\"")));
}

// An instance put in the slot is returned as it is, even though First was made earlier. The scene
// load empties the slot but keeps both managers, so the next call looks one up, finds First and
// answers with that. Once First is destroyed, the slot must not go on pointing at it, and the
// lookup finds Second.
TEST_F(MediationTest, TheSingletonSlotIsClearedAtEachSceneLoadAndFoundAgainByLookup) {
  Node& first = world().createNode("First");
  first.addComponent<GlobalInterstitialManager>();
  auto& second = world().createNode("Second").addComponent<GlobalInterstitialManager>();
  GlobalInterstitialManager::SetInstance(world(), &second);
  EXPECT_EQ(GlobalInterstitialManager::Instance(world()), &second);
  engine().scenes().load(0);
  runFrames(1);
  EXPECT_EQ(GlobalInterstitialManager::Instance(world())->node().name(), "First");  // both kept; the first found
  world().destroy(first);
  runFrames(1);
  EXPECT_EQ(GlobalInterstitialManager::Instance(world()), &second);  // a destroyed one is gone from the slot
}

TEST_F(MediationTest, WithNoTemplateThereIsNoManager) {
  // The template has to go before the first GetOrCreate, which would otherwise build the manager
  // from it.
  std::filesystem::remove(assets_.path() / "templates/GlobalInterstitialManager.json");
  LogCapture log;
  EXPECT_EQ(GlobalInterstitialManager::GetOrCreate(world()), nullptr);
  EXPECT_THAT(log.messages(LogLevel::Error), ElementsAre(testing::HasSubstr("no resource \"GlobalInterstitialManager\"")));
}

}  // namespace
}  // namespace airtime

namespace airtime {
namespace {

// The debug panel: it asks for half the screen in full screen, shows its location and the orders, and its
// buttons reach the manager (made from its template on the first press).
TEST_F(MediationTest, TheDebugPanelShowsItsLocationAndOrdersAndDrivesTheManager) {
  // Only the second network has an ad. Were mirrabel still tried first, Show would log a "not yet
  // cached" line before displaying; the single line expected below shows that the new order was
  // used.
  ready(false, true);
  Node& node = world().createNode("Interstitial Test");
  InterstitialTest& panel = node.addComponent<InterstitialTest>();
  panel.location = "level_end";
  runFrames(1);
  std::optional<GraphicsState::Resolution> asked = engine().graphics().takeResolutionRequest();
  // An assertion, because the lines after it dereference the optional.
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->width, 640);
  EXPECT_EQ(asked->height, 360);
  EXPECT_TRUE(asked->fullScreen);
  EXPECT_EQ(asked->refreshRate, 60);
  // Reads what the last frame drew, so a change to the panel shows up only after another
  // runFrames.
  auto texts = [this] {
    std::vector<std::string> shown;
    for (const GuiWidget& w : engine().gui().drawn()) shown.push_back(w.text);
    return shown;
  };
  // The orders are "?" because no manager exists yet. The first press makes one with mirrabel at
  // 1, and two presses bring it to 3, behind the other network's 2.
  EXPECT_THAT(texts(), ElementsAre("location: level_end", "Cache", "Show", "ostrel ads order: ?", "mirrabel order: ?"));
  panel.raiseMirrabelOrder();
  panel.raiseMirrabelOrder();
  runFrames(1);
  EXPECT_THAT(texts(), ElementsAre("location: level_end", "Cache", "Show", "ostrel ads order: 2", "mirrabel order: 3"));
  LogCapture log;
  panel.show();  // the second network is first now, and ready
  EXPECT_THAT(mediationLines(log), ElementsAre("displaying ad with OstrelAdsInterstitialImpl"));
  EXPECT_THAT(ostrelAds().shown(), ElementsAre("level_end"));
  panel.cache();
  EXPECT_THAT(mirrabel().cached(), testing::Contains("level_end"));
  panel.location.clear();
  runFrames(1);
  EXPECT_EQ(texts().front(), "location: null");
}

}  // namespace
}  // namespace airtime
