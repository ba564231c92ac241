// When the settings reach the file: after each change (at the end of the frame that made it), never over a
// damaged file that could not be moved aside, and never larger than the store reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/storage/settings_file.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

class SettingsSaving : public testing::Test {
 protected:
  TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "settings.json";
};

TEST_F(SettingsSaving, ChangesAreSavedOnceAndAFailedSaveWaitsForTheNextChange) {
  SettingsFile settings(file_);
  settings.saveChanges();
  EXPECT_FALSE(std::filesystem::exists(file_)) << "nothing changed, nothing written";
  settings.setInt("YinSi", 1);
  settings.saveChanges();
  EXPECT_EQ(SettingsFile(file_).getInt("YinSi"), 1);

  std::filesystem::remove(file_);
  std::filesystem::create_directory(file_);  // in the way of the next save
  settings.setInt("YinSi", 2);
  LogCapture log;
  settings.saveChanges();
  settings.saveChanges();  // not tried again: the same change would fail the same way every frame
  EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
  std::filesystem::remove(file_);
  settings.remove("YinSi");
  settings.saveChanges();
  EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
  EXPECT_FALSE(SettingsFile(file_).has("YinSi"));
}

TEST_F(SettingsSaving, ADamagedFileThatCannotBeMovedAsideIsKeptAndNeverSavedOver) {
  writeBytes(file_, "{damaged but maybe mendable");
  std::filesystem::create_directories(dir_.path() / "settings.json.bad" / "in the way");
  LogCapture log;
  SettingsFile settings(file_);
  ASSERT_EQ(log.messages(LogLevel::Warning).size(), 1u);
  EXPECT_NE(log.messages(LogLevel::Warning)[0].find("and keep it as it is, saving nothing over it"), std::string::npos)
      << log.messages(LogLevel::Warning)[0];
  settings.setInt("YinSi", 1);
  settings.saveChanges();
  EXPECT_FALSE(settings.save());
  EXPECT_EQ(readBytes(file_), "{damaged but maybe mendable");
  EXPECT_EQ(settings.getInt("YinSi"), 1) << "the game still has its values for this run";
}

TEST_F(SettingsSaving, SettingsLargerThanTheStoreReadsAreNotSaved) {
  SettingsFile settings(file_);
  settings.setString("small", "kept");
  ASSERT_TRUE(settings.save());
  settings.setString("huge", std::string(kMaxSettingsFileBytes, 'x'));
  LogCapture log;
  EXPECT_FALSE(settings.save());
  ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.messages(LogLevel::Error)[0].find("more than a settings file may hold"), std::string::npos);
  SettingsFile reread(file_);
  EXPECT_EQ(reread.getString("small"), "kept");
  EXPECT_FALSE(reread.has("huge"));
}

class EngineSettings : public EngineTest {};

TEST_F(EngineSettings, ASettingChangedDuringPlayIsInTheFileAtTheEndOfTheFrame) {
  runFrames(1);
  engine().settings().setInt("levelIndex_Menu", 3);
  runFrames(1);
  EXPECT_EQ(SettingsFile(data_.path() / "settings.json").getInt("levelIndex_Menu"), 3) << "saved before any exit";
}

}  // namespace
}  // namespace airtime
