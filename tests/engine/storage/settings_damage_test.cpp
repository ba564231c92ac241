/*
 * Feeds SettingsFile damaged or unreadable settings and checks how it recovers: one warning, the
 * bad file moved aside, and a start with no settings. Each row of kDamage becomes one run of the
 * parameterised test, which plants the bytes, opens the file, saves a new value and opens the file
 * again. The order matters, since the second opening is quiet only because the save put a good
 * file where the damaged one had been. A separate test does the same with a folder in the file's
 * place.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/settings_file.h"
#include "support/files.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

using namespace std::string_literals;

struct DamageCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A std::string, not a char pointer, because one row starts with a zero byte that would end a C
  // string.
  std::string bytes;
  const char* problem;  // what the warning says is wrong; offsets count from 1 and point at the offending byte
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

// The text before `values` is 25 bytes long, which matters for offsets. In TextNotUtf8 the byte E9
// is number 44, and the fault is reported at 45, where a continuation byte should follow.
std::string withValues(const std::string& values) { return R"({"format": 1, "values": {)" + values + "}}"; }

// The integer rows lie one step outside the 32-bit range, and 1e39 fits a double but not a float.
// Several rows put a valid "a" before the faulty "b", to show that the good value is dropped too.
const DamageCase kDamage[] = {
    {"NotJson", "{not json", "not valid JSON (at byte 3)"},
    {"Empty", "", "not valid JSON (at byte 1)"},
    {"Truncated", R"({"format": 1, "values": {"YinSi": {"int")", "not valid JSON (at byte 41)"},
    {"BinaryGarbage", "\x00\xff\xfe\x01garbage"s, "not valid JSON (at byte 1)"},
    {"TextNotUtf8", withValues(R"("a": {"text": "caf)" "\xe9" R"("})"), "not valid JSON (at byte 45)"},
    {"TopLevelArray", "[1, 2, 3]", "not a JSON object"},
    {"NoFormat", R"({"values": {}})", "no \"format\""},
    {"UnknownFormat", R"({"format": 2, "values": {}})", "unknown format 2"},
    {"NoValues", R"({"format": 1})", "no \"values\" object"},
    {"ValuesNotObject", R"({"format": 1, "values": [1]})", "no \"values\" object"},
    {"UntypedValue", withValues(R"("a": {"int": 1}, "b": 1)"), "'b' is not one {type: value} pair"},
    {"TwoTypes", withValues(R"("a": {"int": 1}, "b": {"int": 1, "float": 1.5})"), "'b' is not one {type: value} pair"},
    {"UnknownType", withValues(R"("a": {"int": 1}, "b": {"bool": true})"), "'b' has unknown type 'bool'"},
    {"IntHoldsText", withValues(R"("a": {"int": 1}, "b": {"int": "1"})"), "'b' holds a string, not a valid int"},
    {"IntTooLarge", withValues(R"("b": {"int": 2147483648})"), "'b' holds 2147483648, not a valid int"},
    {"IntTooSmall", withValues(R"("b": {"int": -2147483649})"), "'b' holds -2147483649, not a valid int"},
    {"IntWithFraction", withValues(R"("b": {"int": 1.5})"), "'b' holds 1.5, not a valid int"},
    {"FloatTooLarge", withValues(R"("b": {"float": 1e39})"), "'b' holds 1e+39, not a valid float"},
    {"FloatHoldsNull", withValues(R"("b": {"float": null})"), "'b' holds a null, not a valid float"},
    {"TextHoldsNumber", withValues(R"("b": {"text": 5})"), "'b' holds 5, not a valid text"},
};

class SettingsDamageTest : public testing::TestWithParam<DamageCase> {
 protected:
  // Declared first because file_ and bad_ are built from it, and members are initialised in order
  // of declaration.
  TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "settings.json";
  std::filesystem::path bad_ = dir_.path() / "settings.json.bad";
};

TEST_P(SettingsDamageTest, IsReportedOnceSetAsideAndReplacedByTheNextSave) {
  // A .bad file from earlier damage is already there, so setting the new one aside has to replace
  // it.
  writeBytes(bad_, "older damage");
  writeBytes(file_, GetParam().bytes);
  {
    LogCapture capture;
    SettingsFile settings(file_);
    std::string warning = "settings file '" + file_.string() + "' is damaged: " + GetParam().problem +
                          "; moved it to '" + bad_.string() + "', starting with no settings";
    EXPECT_EQ(capture.lines(), (std::vector<LoggedLine>{{LogLevel::Warning, warning}}));

    EXPECT_EQ(readBytes(bad_), GetParam().bytes);
    EXPECT_FALSE(std::filesystem::exists(file_));
    EXPECT_FALSE(settings.has("a")) << "nothing from a damaged file is kept";
    EXPECT_FALSE(settings.has("YinSi"));

    settings.setInt("YinSi", 1);
    ASSERT_TRUE(settings.save());
  }
  // A fresh capture after the first object is gone: the reopened file must load without a word,
  // and the .bad file must still hold the damaged bytes.
  LogCapture capture;
  SettingsFile reopened(file_);
  EXPECT_EQ(reopened.getInt("YinSi"), 1);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(readBytes(bad_), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsDamageTest, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<DamageCase>& test) { return test.param.name; });

TEST(SettingsUnreadable, FolderInPlaceOfTheFileIsReportedAndSetAside) {
  TempDir dir;
  std::filesystem::path file = dir.path() / "settings.json";
  std::filesystem::create_directory(file);
  {
    LogCapture capture;
    SettingsFile settings(file);
    std::string warning = "settings file '" + file.string() + "' is unreadable: not a regular file (a folder); moved it to '" +
                          file.string() + ".bad', starting with no settings";
    EXPECT_EQ(capture.lines(), (std::vector<LoggedLine>{{LogLevel::Warning, warning}}));
    EXPECT_TRUE(std::filesystem::is_directory(file.string() + ".bad"));
    settings.setInt("YinSi", 1);
    // The save can succeed only because the folder was moved away and the name is free for a file.
    EXPECT_TRUE(settings.save());
  }
  EXPECT_EQ(SettingsFile(file).getInt("YinSi"), 1);
}

}  // namespace
}  // namespace airtime
