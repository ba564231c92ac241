// ZTool's time windows and utilities, and the store links.
#include <gmock/gmock.h>

#include "ads/store_links.h"
#include "ads/z_tool.h"
#include "ads_fixture.h"
#include "platform/storage.h"

namespace airtime {
namespace {

// Takes the year and month as people write them and shifts them to std::tm's counting: 2024-05-15
// is stored as tm_year 124 and tm_mon 4.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Without this call tm_wday would stay 0, which means Sunday, and the weekday cases could not be
  // told from the weekend ones.
  std::mktime(&t);  // fills in the weekday
  return t;
}

TEST(ZToolTimeWindows, TheShieldTimeIsWeekdaysFromSevenToSevenInTheEvening) {
  struct Case {
    std::tm when;
    bool inside;
  };
  // The window is half open: 07:00:00 is inside and 19:00:00 outside, each pinned by a neighbour
  // one second earlier. Friday, Saturday and Sunday share the same noon, so only the weekday can
  // change the answer.
  const Case cases[] = {
      {at(2024, 5, 15, 6, 59, 59), false},  // a Wednesday
      {at(2024, 5, 15, 7, 0, 0), true},
      {at(2024, 5, 15, 18, 59, 59), true},
      {at(2024, 5, 15, 19, 0, 0), false},
      {at(2024, 5, 17, 12, 0, 0), true},    // Friday
      {at(2024, 5, 18, 12, 0, 0), false},   // Saturday
      {at(2024, 5, 19, 12, 0, 0), false},   // Sunday
      {at(2024, 5, 20, 7, 30, 0), true},    // Monday
  };
  for (const Case& c : cases) EXPECT_EQ(inShieldTime(c.when), c.inside) << std::asctime(&c.when);
}

TEST(ZToolTimeWindows, InTimeRangeHoldsUntilTheGivenMoment) {
  std::tm now = at(2024, 5, 15, 18, 0, 0);
  EXPECT_TRUE(isBefore(now, 2024, 5, 15, 18, 0, 1));
  // The comparison is strict: the given moment itself no longer counts as before.
  EXPECT_FALSE(isBefore(now, 2024, 5, 15, 18, 0, 0));
  EXPECT_FALSE(isBefore(now, 2024, 5, 15, 17, 59, 59));
  // Larger units decide first: day 1 is less than 15, yet June comes after May. The next case
  // turns this round, with a later month and day in an earlier year.
  EXPECT_TRUE(isBefore(now, 2024, 6, 1, 0, 0, 0));
  EXPECT_FALSE(isBefore(now, 2023, 12, 31, 23, 59, 59));
  // No current time is passed here, so the years 9999 and 2000 keep the answers the same whenever
  // the test runs.
  EXPECT_TRUE(ZTool::InTimeRange(9999, 1, 1, 0, 0, 0));
  EXPECT_FALSE(ZTool::InTimeRange(2000, 1, 1, 0, 0, 0));
}

class ZToolTest : public AdsTest {};

TEST_F(ZToolTest, CopyTextPutsTheTextOnTheClipboard) {
  ZTool::CopyText(world(), "邀请码 42");
  EXPECT_EQ(engine().system().clipboardText(), "邀请码 42");
  ZTool::CopyText(world(), {});
  EXPECT_EQ(engine().system().clipboardText(), "");
}

TEST_F(ZToolTest, LocalPositionHelpersReplaceOnlyTheNamedComponents) {
  Node& n = world().createNode("N");
  n.setLocalPosition({1, 2, 3});
  ZTool::SetLocalPosX(n, 9);
  EXPECT_EQ(n.localPosition(), (Vector3{9, 2, 3}));
  ZTool::SetLocalPosYZ(n, 8, 7);
  EXPECT_EQ(n.localPosition(), (Vector3{9, 8, 7}));
  ZTool::SetLocalPosXZ(n, 0, 0);
  EXPECT_EQ(n.localPosition(), (Vector3{0, 8, 0}));
  // Scale and rotation are moved off their defaults, and the position still is (0, 8, 0), so
  // Identity has to reset all three.
  n.setLocalScale({2, 2, 2});
  n.setLocalEulerAngles({0, 90, 0});
  ZTool::Identity(n);
  EXPECT_EQ(n.localPosition(), Vector3::zero());
  EXPECT_EQ(n.localScale(), Vector3::one());
  EXPECT_EQ(n.localRotation(), Quaternion::identity());
  Node& parent = world().createNode("Parent");
  ZTool::AddChild(parent, n);
  EXPECT_EQ(n.parent(), &parent);
}

TEST_F(ZToolTest, RandomPicksStayInTheirRanges) {
  Random& random = world().random();
  std::vector<int> list = {3, 5, 7};
  std::set<int> picked;
  for (int i = 0; i < 200; ++i) picked.insert(*ZTool::GetRandomFrom(random, list));
  EXPECT_EQ(picked, (std::set<int>{3, 5, 7}));
  // An empty list gives a null pointer, so a caller must check before it dereferences the pick.
  EXPECT_EQ(ZTool::GetRandomFrom(random, std::vector<int>{}), nullptr);
  for (int i = 0; i < 50; ++i) {
    // At the upper bound the answer must be true on every draw and at the lower bound on none,
    // hence the repeats.
    EXPECT_TRUE(ZTool::IsInRange(random, 10, 0, 10));
    EXPECT_FALSE(ZTool::IsInRange(random, 0, 0, 10));
  }
}

TEST_F(ZToolTest, CheckAndCreateDirectoryMakesTheFolderAndItsParents) {
  std::string path = (data_.path() / "a/b/c").string();
  EXPECT_EQ(ZTool::CheckAndCreateDirectory(path), path);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(ZTool::CheckAndCreateDirectory(path), path);
}

TEST_F(ZToolTest, StoreLinksOpenTheirPagesOnceAtStart) {
  engine().settings().setString("ads.storeAlbumPage", "https://music.example.org/album/1");
  engine().settings().setString("ads.storeArtistPage", "javascript:alert(1)");
  LogCapture log;
  world().createNode("Shirt").addComponent<buyTshirt>();
  world().createNode("Store").addComponent<ToPlayStore>();
  // Three frames show that each link is handled once and not once a frame: one page opened, one
  // warning for the refused address.
  runFrames(3);
  EXPECT_THAT(engine().system().openedUrls(), testing::ElementsAre("https://music.example.org/album/1"));
  EXPECT_THAT(log.messages(LogLevel::Warning), testing::ElementsAre(testing::HasSubstr("javascript:alert(1)")));
}

}  // namespace
}  // namespace airtime
