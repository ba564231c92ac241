/*
 * Logs lines and checks where they come out: at attached sinks, on the console, which is stderr,
 * and in the log file. Sinks receive the level and the bare message as each line is logged, while
 * console and file get a timestamp and a level tag, and their lines can be held back. Tests point
 * stderr at a file in a temporary folder and compare the outputs with the timestamps cut off. The
 * escaping done by log::printable is checked separately at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <iomanip>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/log_sinks.h"
#include "support/files.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

// Sends this process's stderr to a file while it lives, so console output can be inspected.
class StderrRedirect {
 public:
  // Keeps a duplicate of the current stderr, then makes descriptor 2 refer to the file. Working on
  // the descriptor catches output whichever way it is written, through stdio, iostreams or
  // write().
  explicit StderrRedirect(const std::filesystem::path& file) : saved_(dup(STDERR_FILENO)) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    // After dup2 descriptor 2 refers to the same open file, so this one is no longer needed.
    close(fd);
  }
  // A copy would restore and close the same saved descriptor a second time.
  StderrRedirect(const StderrRedirect&) = delete;
  StderrRedirect& operator=(const StderrRedirect&) = delete;
  ~StderrRedirect() {
    // Must come before saved_ is closed, since saved_ is what still refers to the earlier stderr.
    // It also closes descriptor 2's hold on the file.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the very end adds no empty line, but blank lines in between are kept and so show
  // up in comparisons.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lines without their "YYYY-MM-DD hh:mm:ss.mmm " timestamp, which is checked separately.
std::vector<std::string> withoutTimestamps(const std::vector<std::string>& lines) {
  std::vector<std::string> rest;
  // The timestamp takes 23 characters and a space, so the text starts at index 24. A line too
  // short for that is marked, which makes the comparison fail with the line visible.
  for (const std::string& line : lines) rest.push_back(line.size() > 24 ? line.substr(24) : "(short) " + line);
  return rest;
}

class LogTest : public testing::Test {
 protected:
  // Log configuration is process-wide; put it back for the next test.
  void TearDown() override {
    log::setMinimumLevel(LogLevel::Info);
    log::closeFile();
  }

  // As a member it outlives TearDown, so the log file is closed before the folder object is
  // destroyed.
  TempDir dir_;
};

TEST(LogSink, ReceivesLevelAndMessageOfEachCall) {
  LogCapture capture;
  log::debug("d");
  log::info("i");
  log::warning("w");
  log::error("e");
  log::write(LogLevel::Warning, "获取IP失败");
  std::vector<LoggedLine> expected = {{LogLevel::Debug, "d"},
                                      {LogLevel::Info, "i"},
                                      {LogLevel::Warning, "w"},
                                      {LogLevel::Error, "e"},
                                      {LogLevel::Warning, "获取IP失败"}};
  EXPECT_EQ(capture.lines(), expected);
}

TEST(LogSink, IsAttachedExactlyAsLongAsItsHandle) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  {
    log::SinkHandle handle = log::addSink([&](LogLevel, std::string_view m) { first.emplace_back(m); });
    log::SinkHandle moved = std::move(handle);  // the emptied handle must not detach the sink when it dies
    log::info("one");
    // Assigning over a live handle detaches the first sink and takes on the second, so "two"
    // reaches only the second list.
    moved = log::addSink([&](LogLevel, std::string_view m) { second.emplace_back(m); });
    log::info("two");
  }
  // The handle died with the block, so neither list gets this line.
  log::info("three");
  EXPECT_EQ(first, std::vector<std::string>{"one"});
  EXPECT_EQ(second, std::vector<std::string>{"two"});
}

TEST_F(LogTest, FileAppendsTimestampedLinesWithUtf8Untouched) {
  std::filesystem::path file = dir_.path() / "game.log";
  // Content from before shows that opening appends: it must still be the first line afterwards.
  writeBytes(file, "earlier run\n");
  ASSERT_TRUE(log::openFile(file));
  std::time_t before = std::time(nullptr);
  log::warning("获取IP失败");
  // The newline turns into a space in the file, so that one call stays one line.
  log::info("first\nsecond");
  log::closeFile();
  // Must not reach the file: the three lines expected are the earlier one and the two logged while
  // it was open.
  log::info("after close");

  std::vector<std::string> lines = splitLines(readBytes(file));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "earlier run");
  EXPECT_EQ(withoutTimestamps({lines[1], lines[2]}),
            (std::vector<std::string>{"[warning] 获取IP失败", "[info] first second"}));

  std::string stamp = lines[1].substr(0, 24);
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )"))) << stamp;
  std::tm parsed{};
  // The format stops at the seconds and leaves the milliseconds unread; the tolerance of 2 s below
  // covers that and the time between the two clock readings.
  std::istringstream(stamp) >> std::get_time(&parsed, "%Y-%m-%d %H:%M:%S");
  // -1 lets mktime work out whether daylight saving time applies. The zero from the initialisation
  // would say it doesn't, and the result could be an hour off.
  parsed.tm_isdst = -1;
  EXPECT_NEAR(static_cast<double>(std::mktime(&parsed)), static_cast<double>(before), 2.0) << "not local time now";
}

TEST_F(LogTest, ConsoleAndFileSkipLinesBelowMinimumLevel) {
  std::filesystem::path console = dir_.path() / "stderr.txt";
  std::filesystem::path file = dir_.path() / "game.log";
  ASSERT_TRUE(log::openFile(file));
  {
    StderrRedirect redirect(console);
    log::debug("hidden debug");
    log::info("shown info");
    // A new level counts for the lines after it, with console and file staying open: first info
    // passes, then error but not warning, then even debug.
    log::setMinimumLevel(LogLevel::Error);
    log::warning("hidden warning");
    log::error("shown error");
    log::setMinimumLevel(LogLevel::Debug);
    log::debug("shown debug");
  }
  std::vector<std::string> expected = {"[info] shown info", "[error] shown error", "[debug] shown debug"};
  EXPECT_EQ(withoutTimestamps(splitLines(readBytes(console))), expected);
  EXPECT_EQ(withoutTimestamps(splitLines(readBytes(file))), expected);
}

TEST_F(LogTest, FileThatCannotBeOpenedIsReportedAndEarlierFileStays) {
  std::filesystem::path file = dir_.path() / "game.log";
  // The parent folder doesn't exist, and the failure expected below shows that openFile doesn't
  // create it.
  std::filesystem::path unopenable = dir_.path() / "no-such-folder" / "game.log";
  std::filesystem::path console = dir_.path() / "stderr.txt";
  ASSERT_TRUE(log::openFile(file));
  LogCapture capture;
  {
    StderrRedirect redirect(console);
    EXPECT_FALSE(log::openFile(unopenable));
    log::info("still logging");
  }
  // The end of the message is the system's own text for ENOENT. The report goes through the log
  // itself, so the sink, the console and the earlier file all receive it.
  std::string report = "cannot open log file '" + unopenable.string() + "': No such file or directory";
  EXPECT_EQ(capture.messages(LogLevel::Error), std::vector<std::string>{report});
  EXPECT_EQ(withoutTimestamps(splitLines(readBytes(console))),
            (std::vector<std::string>{"[error] " + report, "[info] still logging"}));
  EXPECT_EQ(withoutTimestamps(splitLines(readBytes(file))),
            (std::vector<std::string>{"[error] " + report, "[info] still logging"}));
}

// A command holds its lines until it knows its outcome: written once it went through, forgotten when it failed.
TEST_F(LogTest, HeldLinesAreWrittenOnReleaseAndForgottenOnDrop) {
  std::filesystem::path console = dir_.path() / "stderr.txt";
  std::filesystem::path file = dir_.path() / "game.log";
  LogCapture capture;
  {
    StderrRedirect redirect(console);
    log::holdLines();
    log::warning("failed run's line");
    log::dropHeldLines();
    log::holdLines();
    log::info("before the file opens");
    // The held line was logged before this file was opened and still ends up in it: what counts is
    // which outputs are open at release.
    ASSERT_TRUE(log::openFile(file));
    EXPECT_EQ(readBytes(file), "") << "held back";
    log::releaseHeldLines();
    log::info("after release");
  }
  std::vector<std::string> kept = {"[info] before the file opens", "[info] after release"};
  EXPECT_EQ(withoutTimestamps(splitLines(readBytes(console))), kept);
  EXPECT_EQ(withoutTimestamps(splitLines(readBytes(file))), kept);
  EXPECT_EQ(capture.lines().size(), 3u) << "sinks see every line as it comes";
}

TEST_F(LogTest, HoldingKeepsAtMostTenThousandLines) {
  std::filesystem::path console = dir_.path() / "stderr.txt";
  {
    StderrRedirect redirect(console);
    log::holdLines();
    for (int i = 0; i < 10005; ++i) log::info("line " + std::to_string(i));
    log::releaseHeldLines();
  }
  std::vector<std::string> lines = withoutTimestamps(splitLines(readBytes(console)));
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines[9999], "[info] line 9999");
  EXPECT_EQ(lines[10000], "[warning] 5 more log lines were not kept");
}

TEST_F(LogTest, ConcurrentMessagesStayWholeLines) {
  constexpr int kThreads = 8;
  constexpr int kMessages = 400;
  std::filesystem::path console = dir_.path() / "stderr.txt";
  std::filesystem::path file = dir_.path() / "game.log";
  ASSERT_TRUE(log::openFile(file));
  LogCapture capture;
  {
    StderrRedirect redirect(console);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        // Long enough that unguarded writes from several threads would interleave inside a line.
        std::string payload(300, static_cast<char>('a' + t));
        for (int i = 0; i < kMessages; ++i) {
          log::info("thread " + std::to_string(t) + " #" + std::to_string(i) + " " + payload);
        }
      });
    }
    // The threads have to finish before the block ends, or late lines would go to the restored
    // stderr and be missing from the file.
    for (std::thread& thread : threads) thread.join();
  }
  log::closeFile();

  EXPECT_EQ(capture.lines().size(), static_cast<std::size_t>(kThreads * kMessages));
  // \3{299} repeats the letter just captured, which with the first one makes the payload's 300
  // characters, so text from another thread inside the line breaks the match. The thread number is
  // matched as a single digit, enough for 0 to 7; ten or more threads beyond that range would need
  // a wider pattern.
  std::regex wellFormed(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] thread (\d) #(\d+) ([a-z])\3{299})");
  for (const std::filesystem::path& output : {console, file}) {
    std::vector<std::string> lines = splitLines(readBytes(output));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kMessages)) << output;
    std::set<std::pair<int, int>> seen;
    for (const std::string& line : lines) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(line, match, wellFormed)) << output << ": " << line.substr(0, 80);
      int thread = std::stoi(match[1]);
      // Ties the payload to its thread: thread 2 must have written the letter c.
      EXPECT_EQ(match[3].str()[0], 'a' + thread) << line.substr(0, 80);
      // emplace reports false for a pair it already holds, so a line written twice is caught even
      // if another went missing and the total still came to 3200.
      EXPECT_TRUE(seen.emplace(thread, std::stoi(match[2])).second) << "repeated: " << line.substr(0, 80);
    }
  }
}

TEST(LogPrintable, EscapesControlsBackslashesAndBrokenUtf8AndKeepsTheRest) {
  struct Case {
    // A std::string because one case has a nul byte in the middle; its length of 8 is given there,
    // since the literal would otherwise be cut at the nul.
    std::string text;
    std::string printed;
  };
  // Newline, carriage return and tab get their short escapes, and the other control bytes here
  // become \x with two hex digits. A backslash is doubled, so that it can't be mistaken for the
  // start of an escape. Invalid UTF-8 is escaped byte by byte, while valid characters and quotes
  // pass through.
  const Case cases[] = {
      {"当前城市北京市", "当前城市北京市"},
      {"plain \"quoted\" text", "plain \"quoted\" text"},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"tab\there", "tab\\there"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x7f", "\\x7f"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xe5\x8c", "\\xe5\\x8c"},              // a sequence cut short
      {"\xc0\xaf", "\\xc0\\xaf"},              // an overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // an emoji stays
  };
  for (const Case& c : cases) EXPECT_EQ(log::printable(c.text), c.printed) << c.text;
}

}  // namespace
}  // namespace airtime
