// Outside text inside one-line messages.
#include "engine/log/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace airtime {
namespace {

using namespace std::string_literals;

TEST(Printable, KeepsValidTextAndEscapesWhatWouldBreakOrGarbleTheLine) {
  struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Proving Ground", "Proving Ground"},
      {"跳跃： 14 yds", "跳跃： 14 yds"},                       // UTF-8 stays as it is
      {"a\nb\r\tc", "a\\nb\\r\\tc"},                             // line breaks and tabs
      {"bell\x07" "del\x7f" "nul"s + '\0', "bell\\u0007del\\u007fnul\\u0000"},
      {"next\xC2\x85line", "next\\u0085line"},                   // a C1 control (NEL)
      {"line\xE2\x80\xA8sep", "line\\u2028sep"},                 // U+2028, a line separator
      {"\xff" "caf\xe9", "\\xffcaf\\xe9"},                       // bytes that are not UTF-8
      {"\xC0\xAF", "\\xc0\\xaf"},                                // an overlong '/'
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                       // a UTF-16 surrogate
      {"\xE8\xB7", "\\xe8\\xb7"},                                // a character cut short
      {"back\\slash", "back\\slash"},                            // kept, so escaping twice changes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(printable(c.text), c.shown);
    EXPECT_EQ(printable(printable(c.text)), c.shown);
  }
}

TEST(Printable, LongTextIsCutAtACharacterBoundary) {
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "跳";  // 3 bytes each
  std::string cut = printable(chinese, 10);
  EXPECT_EQ(cut, "跳跳跳跳...");  // 12 bytes of whole characters, then the mark
  EXPECT_EQ(printable(std::string(1000, 'x'), 5), "xxxxx...");
  EXPECT_EQ(inQuotes("a\nb"), "\"a\\nb\"");
  EXPECT_EQ(inQuotes(std::string(200, 'y')).size(), 80u + 2 + 3);
}

}  // namespace
}  // namespace airtime
