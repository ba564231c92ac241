// The shield's rules: the city and province walk of both lists, the geo-IP reply's shape, and the reward
// report's number.
#include <gtest/gtest.h>

#include "ads/ad_manager1.h"
#include "ads/android_tool.h"
#include "ads/shield_rules.h"

namespace airtime {
namespace {

// Both lists are taken from default-constructed objects, so the cases test the lists the game uses
// and not copies. The shield goes in as true each time, and a case shows whether the lookup turns
// it off. That takes a province other than 广东省 and a city that equals no entry: 石家庄 is on the
// probe's list, but 石家庄市 is not, as no part of a name is matched.
TEST(ShieldAfterLookup, IsOffOnlyForAnUnlistedCityOutsideTheBlockedProvince) {
  const std::vector<std::string> bridge = AndroidTool().PinBiAddress;
  const std::vector<std::string> probe = AdManager1().PinBiAddress;
  struct Case {
    const char* province;
    const char* city;
    bool bridgeShield;
    bool probeShield;
  };
  const Case cases[] = {
      {"河北省", "保定市", false, false},
      {"广东省", "汕头市", true, true},    // the province keeps the shield on whatever the city
      {"江苏省", "上海市", true, true},    // the last city of both lists, in any province
      {"上海市", "上海市", true, true},
      {"浙江省", "杭州市", true, true},
      {"河北省", "石家庄", false, true},   // only the probe lists it
      {"河北省", "石家庄市", false, false},  // compared exactly
      {"广东", "广州", false, false},
      {"", "", false, false},
      {"四川省", "广东省", false, true},   // the probe lists the province among its cities
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.province) + " " + c.city);
    GeoIpLocation where{"中国", c.province, c.city, "1.2.3.4", "1700000000"};
    EXPECT_EQ(shieldAfterLookup(true, where, bridge), c.bridgeShield);
    EXPECT_EQ(shieldAfterLookup(true, where, probe), c.probeShield);
  }
}

// The first argument is the shield as it was before the lookup. The blocked province hands it back
// unchanged, so false stays false: it doesn't turn the shield on. An empty list does the same,
// because there is no entry to compare with; the blank location in the test above, checked against
// the real lists, does turn it off.
TEST(ShieldAfterLookup, TheBlockedProvinceKeepsTheShieldAsItWas) {
  GeoIpLocation where{"中国", "广东省", "汕头市", "", ""};
  EXPECT_FALSE(shieldAfterLookup(false, where, AndroidTool().PinBiAddress));
  EXPECT_TRUE(shieldAfterLookup(true, {}, {}));  // an empty list decides nothing
}

// The unknown fields extra and isp are accepted and ignored. The assertion guards the dereferences
// below and prints the reader's message if it fails.
TEST(ReadGeoIpReply, ReadsTheFieldsOfAReplyOfTheExpectedShape) {
  std::string error;
  auto reply = readGeoIpReply(R"({"code": "200", "extra": [1], "data": {"country": "中国", "province": "河北省",
      "city": "石家庄", "ip": "1.2.3.4", "server_time": "2024-05-15 18:00:00", "isp": "x"}})", error);
  ASSERT_TRUE(reply) << error;
  EXPECT_EQ(reply->code, "200");
  EXPECT_EQ(reply->data.country, "中国");
  EXPECT_EQ(reply->data.province, "河北省");
  EXPECT_EQ(reply->data.city, "石家庄");
  EXPECT_EQ(reply->data.ip, "1.2.3.4");
  EXPECT_EQ(reply->data.server_time, "2024-05-15 18:00:00");
}

// data leaves out the city on purpose, so that each case can add a wrong one or none. A message
// names the field by its path, as in data.city. Numbers are not converted to text: the code 200
// without quotes is refused.
TEST(ReadGeoIpReply, SaysWhatIsWrongWithAnyOtherShape) {
  const std::string data = R"("country": "中国", "province": "河北省", "ip": "1.2.3.4", "server_time": "t")";
  struct Case {
    std::string body;
    const char* error;
  };
  const Case cases[] = {
      {"", "the reply is not JSON"},
      {"<html>502 Bad Gateway</html>", "the reply is not JSON"},
      {R"({"code": "200", "data": {)", "the reply is not JSON"},
      {"[1, 2]", "the reply is array, not an object"},
      {R"("text")", "the reply is string, not an object"},
      {R"({"code": "200"})", "the reply has no data"},
      {R"({"code": "200", "data": null})", "data is null, not an object"},
      {R"({"code": "200", "data": "北京"})", "data is string, not an object"},
      {R"({"data": {"city": "x", )" + data + "}}", "no code"},
      {R"({"code": 200, "data": {"city": "x", )" + data + "}}", "code is number, not a text"},
      {R"({"code": "200", "data": {)" + data + "}}", "no data.city"},
      {R"({"code": "200", "data": {"city": 7, )" + data + "}}", "data.city is number, not a text"},
      {R"({"code": "200", "data": {"city": ["上海市"], )" + data + "}}", "data.city is array, not a text"},
      {R"({"code": "200", "data": {"city": null, )" + data + "}}", "data.city is null, not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // New for each case, so a message left from the case before can't satisfy the check.
    std::string error;
    EXPECT_FALSE(readGeoIpReply(c.body, error));
    EXPECT_EQ(error, c.error);
  }
}

// The whole text has to be the number. One sign and leading zeros are allowed, while spaces, a
// line break, a fraction or a hex prefix give no value. 2147483647 is the largest that fits, and
// one more gives nothing instead of wrapping round. The smallest is written as -2147483647 - 1
// because 2147483648 on its own doesn't fit a 32-bit int.
TEST(ParseRewardReport, TakesADecimal32BitNumberAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> number;
  };
  const Case cases[] = {
      {"0", 0},           {"1", 1},          {"6", 6},          {"+1", 1},         {"-3", -3},
      {"007", 7},         {"2147483647", 2147483647},           {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},           {"", std::nullopt}, {"one", std::nullopt},
      {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.0", std::nullopt}, {"0x1", std::nullopt},
      {"+-1", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},  {"1\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseRewardReport(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace airtime
