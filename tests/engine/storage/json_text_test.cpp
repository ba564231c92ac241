// The one reader of outside JSON: every fault of the text is one JsonTextError, limits included, and values are
// described for messages without recursion.
#include "engine/storage/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace airtime {
namespace {

using nlohmann::json;

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonText, ReadsWhatTheLibraryReadsAndRefusesEachFaultInOneLine) {
  struct {
    std::string text;
    JsonTextError::Fault fault;
    std::size_t byte;
    std::string message;
  } faults[] = {
      {"[1, 2", JsonTextError::Fault::Syntax, 6, "parse error at line 1, column 6: syntax error while parsing array"},
      {"{\"a\":\n 1e400}", JsonTextError::Fault::NumberOutOfRange, 12,
       "parse error at line 2, column 6: the number 1e400 is out of range"},
      {"[-1e400]", JsonTextError::Fault::NumberOutOfRange, 7, "parse error at line 1, column 7: the number -1e400 is out of range"},
      {"[1" + std::string(400, '0') + "]", JsonTextError::Fault::NumberOutOfRange, 402,
       "the number 1" + std::string(39, '0') + "... is out of range"},
      {nested(101), JsonTextError::Fault::TooDeep, 0, "arrays and objects nested deeper than 100 levels"},
      {nested(100000), JsonTextError::Fault::TooDeep, 0, "arrays and objects nested deeper than 100 levels"},
      // The byte that is not UTF-8 is shown escaped.
      {"[\"caf\xe9\"]", JsonTextError::Fault::Syntax, 7, "invalid string: ill-formed UTF-8 byte; last read: '\"caf\\xe9\"'"},
      {"[1] // a comment", JsonTextError::Fault::Syntax, 5, "syntax error while parsing value - invalid literal"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.text.substr(0, 40));
    try {
      parseJsonText(f.text, JsonComments::Refused);
      ADD_FAILURE() << "read";
    } catch (const JsonTextError& e) {
      EXPECT_EQ(e.fault(), f.fault);
      EXPECT_EQ(e.byte(), f.byte);
      EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(JsonText, BuildsTheSameValueAsTheLibrary) {
  const std::string texts[] = {
      R"({"b": [1, -2, 3.5, 1e300, 18446744073709551615], "a": {"x": null, "y": true, "z": "跳"}, "a": 2})",
      "[[[]], {}, [{}], \"\"]", "7", "null", nested(100),
  };
  for (const std::string& text : texts) EXPECT_EQ(parseJsonText(text, JsonComments::Refused), json::parse(text)) << text;
  EXPECT_EQ(parseJsonText("// comment\n[1 /* two */]", JsonComments::Allowed), json::array({1}));
}

TEST(DescribeJson, ShowsTheStartOfAnyValueWithoutRecursion) {
  EXPECT_EQ(describeJson(json::parse(R"({"a": [1, 2.5, "x"], "b": null})")), R"({"a":[1,2.5,"x"],"b":null})");
  EXPECT_EQ(describeJson(json("跳跃")), "\"跳跃\"");
  std::string longText(100, 'x');
  EXPECT_EQ(describeJson(json(longText)), "\"" + std::string(36, 'x') + "...");
  // A value far deeper than any reader allows, built here without recursion: described all the same.
  json deep = json::array();
  json* inner = &deep;
  for (int i = 0; i < 200000; ++i) inner = &inner->emplace_back(json::array());
  EXPECT_EQ(describeJson(deep), std::string(37, '[') + "...");
  // Cut before a character, not inside it.
  std::string chinese;
  for (int i = 0; i < 20; ++i) chinese += "跳";
  std::string shown = describeJson(json(chinese));
  EXPECT_EQ(shown, "\"" + chinese.substr(0, 36) + "...");
  // Text that is not UTF-8 (made by code, not read) is shown, not thrown.
  EXPECT_EQ(describeJson(json("caf\xe9")), "\"caf\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace airtime
