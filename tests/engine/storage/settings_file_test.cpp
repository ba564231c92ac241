/*
 * Checks the file-backed settings store by writing through one SettingsFile and reading the same
 * path through another, so that a value counts as kept only once it has passed through the file.
 * Tests of the store share a fixture that gives each of them its own scratch folder. Log captures
 * are opened just before the step under test, because both the number and the wording of messages
 * are part of what is checked. The last fixture covers the choice of the default path, which
 * depends on process-wide environment variables that must be put back afterwards.
 */
#include "engine/storage/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

using namespace std::string_literals;

class SettingsFileTest : public testing::Test {
 protected:
  TempDir dir_;
  // Built from dir_, so dir_ must stay declared above it: members are initialised in declaration
  // order.
  std::filesystem::path file_ = dir_.path() / "settings.json";
};

TEST_F(SettingsFileTest, MissingFileIsAnEmptyStoreWithoutWarning) {
  // Opened before the store, since a warning about loading would be logged while the constructor
  // runs.
  LogCapture capture;
  SettingsFile settings(file_);
  EXPECT_FALSE(settings.has("YinSi"));
  EXPECT_EQ(settings.getInt("YinSi", 5), 5);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(folderEntries(dir_.path()).empty()) << "opening must not create files";
}

TEST_F(SettingsFileTest, ValuesOfEachTypeReadBackExactlyAfterReopen) {
  // The fallback used below is -1, which no entry here has as its value, so a lost key cannot pass
  // for a stored one. The empty key with value 0 shows that neither counts as absent.
  const std::vector<std::pair<std::string, int>> ints = {
      {"YinSi", 1}, {"levelIndex_主菜单", 7}, {"lowest", std::numeric_limits<std::int32_t>::min()},
      {"highest", std::numeric_limits<std::int32_t>::max()}, {"", 0}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"volume", 0.8f},
      {"tenth", 0.1f},
      {"whole", 3.0f},
      {"negativeZero", -0.0f},
      {"smallestSubnormal", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"lowestFloat", std::numeric_limits<float>::lowest()},
      {"doubleRoundingTrap", std::bit_cast<float>(0x15ae43fdu)}};  // its shortest digits read back one ulp off
  // The s suffix on the last value keeps its embedded NUL: the text is 11 characters long, where a
  // plain literal would end after "nul".
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"VersionNum", "1.0.3"},
      {"empty", ""},
      {"提示", "获取IP失败"},
      {"emoji 🚗", "🏁 finish"},
      {"quote\" back\\slash\nnewline", "tab\tnul\0end"s}};

  auto expectAll = [&](const Settings& settings) {
    for (const auto& [key, value] : ints) EXPECT_EQ(settings.getInt(key, -1), value) << key;
    for (const auto& [key, value] : floats) {
      // Compares bits because == treats -0.0f and 0.0f as equal; a lost sign would go unnoticed,
      // though the patterns are 0x80000000 and 0.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.getFloat(key, -1)), std::bit_cast<std::uint32_t>(value)) << key;
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(settings.getString(key, "fallback"), value) << key;
  };
  {
    SettingsFile settings(file_);
    for (const auto& [key, value] : ints) settings.setInt(key, value);
    for (const auto& [key, value] : floats) settings.setFloat(key, value);
    for (const auto& [key, value] : texts) settings.setString(key, value);
    expectAll(settings);
    ASSERT_TRUE(settings.save());
  }
  LogCapture capture;
  SettingsFile reopened(file_);
  expectAll(reopened);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsFileTest, ReadingAnotherTypeGivesTheFallbackAndTypesSurviveReopen) {
  {
    SettingsFile settings(file_);
    settings.setInt("number", 5);
    settings.setFloat("fraction", 2.5f);
    settings.setString("digits", "7");
    settings.setString("retyped", "text first");
    settings.setInt("retyped", 3);  // a new type replaces the old value
    ASSERT_TRUE(settings.save());
  }
  SettingsFile settings(file_);
  // No getter converts: the int 5 does not read as 5.0f, and further down the text "7" does not
  // read as 7. Each mismatch yields the caller's fallback, just as a missing key does.
  EXPECT_EQ(settings.getFloat("number", -1), -1);
  EXPECT_EQ(settings.getString("number", "fb"), "fb");
  EXPECT_EQ(settings.getInt("fraction", -1), -1);
  EXPECT_EQ(settings.getString("fraction", "fb"), "fb");
  EXPECT_EQ(settings.getInt("digits", -1), -1);
  EXPECT_EQ(settings.getFloat("digits", -1), -1);
  EXPECT_EQ(settings.getString("retyped", "fb"), "fb");
  EXPECT_EQ(settings.getInt("retyped", -1), 3);
  // With no fallback given, a missing key reads as 0, 0 or empty text.
  EXPECT_EQ(settings.getInt("missing"), 0);
  EXPECT_EQ(settings.getFloat("missing"), 0);
  EXPECT_EQ(settings.getString("missing"), "");
}

TEST_F(SettingsFileTest, RemoveForgetsKeyOnceSavedAndDestructorSavesNothing) {
  {
    SettingsFile settings(file_);
    settings.setInt("YinSi", 1);
    settings.setInt("kept", 2);
    ASSERT_TRUE(settings.save());
  }
  {
    SettingsFile settings(file_);
    settings.remove("YinSi");
    // Removing a key that was never there must do no harm.
    settings.remove("never stored");
    EXPECT_FALSE(settings.has("YinSi"));
    EXPECT_EQ(settings.getInt("YinSi", -1), -1);
    EXPECT_TRUE(settings.has("kept"));
  }
  // The store above was destroyed with its removal unsaved, so a fresh read still finds the key.
  EXPECT_TRUE(SettingsFile(file_).has("YinSi")) << "changes without save() must not reach the file";

  {
    SettingsFile settings(file_);
    settings.remove("YinSi");
    ASSERT_TRUE(settings.save());
  }
  SettingsFile settings(file_);
  EXPECT_FALSE(settings.has("YinSi"));
  EXPECT_EQ(settings.getInt("kept"), 2);
}

TEST_F(SettingsFileTest, RefusesWhatTheFileCannotHoldWithOneWarning) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*set)(Settings&);
    const char* warning;
  };
  // Both bad texts break off a UTF-8 sequence: 0xe9 announces two more bytes but ends the string,
  // and 0xc3 needs a continuation byte but is followed by '('.
  const Case cases[] = {
      {"NaN", [](Settings& s) { s.setFloat("volume", std::numeric_limits<float>::quiet_NaN()); },
       "setting not stored: float for 'volume' is not finite"},
      {"infinity", [](Settings& s) { s.setFloat("volume", -std::numeric_limits<float>::infinity()); },
       "setting not stored: float for 'volume' is not finite"},
      {"text not UTF-8", [](Settings& s) { s.setString("volume", "caf\xe9"); },
       "setting not stored: text for 'volume' is not valid UTF-8"},
      {"key not UTF-8", [](Settings& s) { s.setInt("\xc3(", 1); }, "setting not stored: key is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFile settings(file_);
    settings.setFloat("volume", 0.5f);
    // Starts after the valid 0.5 is stored, so only the refused call can add messages. Comparing
    // the whole vector then demands exactly one warning.
    LogCapture capture;
    c.set(settings);
    EXPECT_EQ(capture.messages(LogLevel::Warning), std::vector<std::string>{c.warning});
    EXPECT_EQ(settings.getFloat("volume"), 0.5f) << "the earlier value stays";
    ASSERT_TRUE(settings.save());
    // A refused value must leave no trace in the saved file either, so loading it again has to be
    // silent.
    LogCapture reopenCapture;
    EXPECT_EQ(SettingsFile(file_).getFloat("volume"), 0.5f);
    EXPECT_TRUE(reopenCapture.lines().empty());
  }
}

TEST_F(SettingsFileTest, FileIsReadableTypedJson) {
  {
    SettingsFile settings(file_);
    settings.setInt("YinSi", 1);
    settings.setFloat("volume", 0.1f);
    settings.setString("VersionNum", "1.0.3");
    ASSERT_TRUE(settings.save());
  }
  // Comparing parsed documents ignores spacing and key order but not digits. The file must say
  // 0.1, since 0.1f widened to double is about 0.10000000149 and would not equal the 0.1 parsed
  // here.
  auto expected = nlohmann::json::parse(R"({"format": 1, "values": {
      "VersionNum": {"text": "1.0.3"}, "YinSi": {"int": 1}, "volume": {"float": 0.1}}})");
  EXPECT_EQ(nlohmann::json::parse(readBytes(file_)), expected);

  // A file written by hand in the same shape loads too.
  writeBytes(file_, R"({ "values": { "levelIndex_Menu": { "int": 4 }, "volume": { "float": 1 } }, "format": 1 })");
  // Here "format" comes after "values" and the float is written as the integer 1; both must be
  // accepted.
  SettingsFile settings(file_);
  EXPECT_EQ(settings.getInt("levelIndex_Menu"), 4);
  EXPECT_EQ(settings.getFloat("volume"), 1.0f);
}

TEST_F(SettingsFileTest, SaveCreatesMissingFolders) {
  std::filesystem::path nested = dir_.path() / "a" / "b" / "settings.json";
  {
    SettingsFile settings(nested);
    settings.setInt("YinSi", 1);
    ASSERT_TRUE(settings.save());
  }
  EXPECT_EQ(SettingsFile(nested).getInt("YinSi"), 1);
  // The exact listing also shows that saving leaves no temporary file beside the settings.
  EXPECT_EQ(folderEntries(nested.parent_path()), std::vector<std::string>{"settings.json"});
}

class DefaultSettingsPathTest : public testing::Test {
 protected:
  // TearDown pairs these names with saved_ by index, so both must keep the same order.
  static constexpr const char* kVariables[] = {"AIRTIME_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      // Copies the text, because the pointer from getenv may not survive a later setenv. An empty
      // optional records "unset", which differs from set but empty.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      setVariable(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
  }
  // A null value means unset, which setenv itself cannot express.
  static void setVariable(const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DefaultSettingsPathTest, PrefersOwnVariableThenXdgThenHome) {
  struct Case {
    const char* own;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty variable counts as unset: in the second row "" falls through to XDG. The program's
  // own variable names the folder itself, while the XDG and HOME results gain an "airtime"
  // subfolder. With nothing set, the current folder is used.
  const Case cases[] = {
      {"/data/airtime", "/xdg", "/home/p", "/data/airtime/settings.json"},
      {"", "/xdg", "/home/p", "/xdg/airtime/settings.json"},
      {nullptr, "", "/home/p", "/home/p/.local/share/airtime/settings.json"},
      {nullptr, nullptr, nullptr, "./settings.json"},
  };
  for (const Case& c : cases) {
    setVariable("AIRTIME_DATA_DIR", c.own);
    setVariable("XDG_DATA_HOME", c.xdg);
    setVariable("HOME", c.home);
    EXPECT_EQ(defaultSettingsPath(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace airtime
