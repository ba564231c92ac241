#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/settings_file.h"
#include "support/files.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

constexpr int kKeys = 100;

std::string keyName(int index) { return "levelIndex_关卡" + std::to_string(index); }

// Large enough that a save takes several writes' worth of time, and tied to the generation it belongs to.
std::string textFor(int generation) { return "generation " + std::to_string(generation) + std::string(4000, '.'); }

void storeGeneration(Settings& settings, int generation) {
  for (int i = 0; i < kKeys; ++i) settings.setInt(keyName(i), generation);
  settings.setString("VersionNum", textFor(generation));
}

// Runs in the child until killed: every save stores a whole new generation of every key. Writes one byte to
// readyFd once loaded, so the parent's delay measures time spent saving rather than process start-up.
[[noreturn]] void saveGenerationsForever(const std::filesystem::path& file, int readyFd) {
  SettingsFile settings(file);
  if (write(readyFd, "r", 1) != 1) _exit(1);
  for (int generation = settings.getInt(keyName(0)) + 1;; ++generation) {
    storeGeneration(settings, generation);
    if (!settings.save()) _exit(1);
  }
}

TEST(SettingsKilledMidSave, FileAlwaysHoldsOneCompleteSave) {
  constexpr int kRounds = 200;
  TempDir dir;
  std::filesystem::path file = dir.path() / "settings.json";
  // Kills land anywhere in up to three saves' time, however fast this machine saves.
  std::chrono::steady_clock::duration saveTime{};
  {
    SettingsFile settings(file);
    storeGeneration(settings, 0);
    constexpr int kTimedSaves = 5;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedSaves; ++i) ASSERT_TRUE(settings.save());
    saveTime = (std::chrono::steady_clock::now() - start) / kTimedSaves;
  }
  std::mt19937 random(20261223);
  std::uniform_int_distribution<std::chrono::steady_clock::rep> delay(0, 3 * saveTime.count());
  int lastGeneration = 0;
  int roundsThatSaved = 0;
  int roundsKilledMidSave = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveGenerationsForever(file, ready[1]);
    char byte = 0;
    bool childLoaded = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    if (childLoaded) std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(childLoaded && WIFSIGNALED(status)) << "the child stopped by itself";
    if (folderEntries(dir.path()).size() > 1) ++roundsKilledMidSave;

    LogCapture capture;
    SettingsFile settings(file);
    EXPECT_TRUE(capture.messages(LogLevel::Warning).empty());
    ASSERT_FALSE(std::filesystem::exists(file.string() + ".bad"));
    int generation = settings.getInt(keyName(0), -1);
    ASSERT_GE(generation, lastGeneration) << "a completed save was lost";
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(settings.getInt(keyName(i), -1), generation) << keyName(i);
    ASSERT_EQ(settings.getString("VersionNum"), textFor(generation));
    ASSERT_EQ(folderEntries(dir.path()), std::vector<std::string>{"settings.json"}) << "temp file not cleaned up";
    if (generation > lastGeneration) ++roundsThatSaved;
    lastGeneration = generation;
  }
  RecordProperty("roundsThatSaved", roundsThatSaved);
  RecordProperty("roundsKilledMidSave", roundsKilledMidSave);
  // Without both kinds of round the test would have proved nothing.
  EXPECT_GT(roundsThatSaved, 0);
  EXPECT_GT(roundsKilledMidSave, 0);
}

}  // namespace
}  // namespace airtime
