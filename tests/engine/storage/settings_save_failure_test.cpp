#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/settings_file.h"
#include "support/files.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

// Something in the way of a save that the test can put there after opening the store and take away again.
struct Obstacle {
  const char* name;
  const char* settingsPath;  // inside the scratch folder
  const char* blocker;       // inside the scratch folder
  bool blockerIsFolder;
  const char* osError;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

const Obstacle kObstacles[] = {
    {"FolderWhereTheFileGoes", "settings.json", "settings.json", true, "Is a directory"},
    {"FileWhereTheFolderGoes", "data/settings.json", "data", false, "Not a directory"},
};

class SettingsSaveObstacleTest : public testing::TestWithParam<Obstacle> {
 protected:
  TempDir dir_;
};

TEST_P(SettingsSaveObstacleTest, FailsWithOneErrorKeepsValuesAndLaterSaveWorks) {
  std::filesystem::path file = dir_.path() / GetParam().settingsPath;
  std::filesystem::path blocker = dir_.path() / GetParam().blocker;
  SettingsFile settings(file);
  settings.setString("VersionNum", "1.0.3");
  if (GetParam().blockerIsFolder) {
    std::filesystem::create_directory(blocker);
  } else {
    writeBytes(blocker, "not a folder");
  }

  LogCapture capture;
  EXPECT_FALSE(settings.save());
  std::vector<std::string> errors = capture.messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("cannot save '" + file.string() + "': ")) << errors[0];
  EXPECT_TRUE(errors[0].ends_with(GetParam().osError)) << errors[0];
  EXPECT_EQ(folderEntries(dir_.path()), std::vector<std::string>{GetParam().blocker}) << "temp file left behind";

  std::filesystem::remove(blocker);
  EXPECT_TRUE(settings.save());
  EXPECT_EQ(SettingsFile(file).getString("VersionNum"), "1.0.3");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsSaveObstacleTest, testing::ValuesIn(kObstacles),
                         [](const testing::TestParamInfo<Obstacle>& test) { return test.param.name; });

// Limits a forked child can run under; each makes saving a large value fail the way the name says.
struct Limit {
  const char* name;
  std::function<void(const std::filesystem::path& folder)> prepareFolder;  // in the parent
  std::function<void()> restrictChild;
  const char* osError;
};

void PrintTo(const Limit& limit, std::ostream* out) { *out << limit.name; }

constexpr int kChildSaveFailedAsExpected = 0;

// Opens the store in a child process under the limit, stores 1 MiB and saves. The exit status says how it went.
int saveLargeValueInChild(const std::filesystem::path& file, const Limit& limit) {
  pid_t child = fork();
  if (child == 0) {
    limit.restrictChild();
    LogCapture capture;
    SettingsFile settings(file);
    settings.setString("big", std::string(1 << 20, 'x'));
    if (settings.save()) _exit(1);
    std::vector<std::string> errors = capture.messages(LogLevel::Error);
    bool reported = errors.size() == 1 && errors[0].starts_with("cannot save '" + file.string() + "': ") &&
                    errors[0].ends_with(limit.osError);
    _exit(reported ? kChildSaveFailedAsExpected : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

const Limit kLimits[] = {
    {"FullDisk", [](const std::filesystem::path&) {},
     [] {
       // A file size limit fails write() with EFBIG the way a full disk fails it with ENOSPC, short write first.
       signal(SIGXFSZ, SIG_IGN);
       rlimit limit{64 * 1024, 64 * 1024};
       setrlimit(RLIMIT_FSIZE, &limit);
     },
     "File too large"},
    {"ReadOnlyFolder",
     [](const std::filesystem::path& folder) {
       std::filesystem::permissions(folder.parent_path(), std::filesystem::perms(0755));
       std::filesystem::permissions(folder, std::filesystem::perms(0555));
       std::filesystem::permissions(folder / "settings.json", std::filesystem::perms(0644));
     },
     [] {
       // Root ignores folder permissions, so the child gives up root first.
       if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
     },
     "Permission denied"},
};

class SettingsSaveLimitTest : public testing::TestWithParam<Limit> {
 protected:
  TempDir dir_;
  std::filesystem::path folder_ = dir_.path() / "data";
  std::filesystem::path file_ = folder_ / "settings.json";
};

TEST_P(SettingsSaveLimitTest, FailedSaveLeavesPreviousFileByteIdenticalAndNoTempFile) {
  {
    SettingsFile settings(file_);
    settings.setInt("YinSi", 1);
    settings.setString("VersionNum", "1.0.3");
    ASSERT_TRUE(settings.save());
  }
  std::string before = readBytes(file_);
  GetParam().prepareFolder(folder_);

  EXPECT_EQ(saveLargeValueInChild(file_, GetParam()), kChildSaveFailedAsExpected)
      << "1: save succeeded, 2: failed without one error naming the file and '" << GetParam().osError << "'";
  std::filesystem::permissions(folder_, std::filesystem::perms(0755));
  EXPECT_EQ(readBytes(file_), before);
  EXPECT_EQ(folderEntries(folder_), std::vector<std::string>{"settings.json"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsSaveLimitTest, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<Limit>& test) { return test.param.name; });

}  // namespace
}  // namespace airtime
