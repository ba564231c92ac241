// Where log lines go: the console (stderr), an optional file, and callbacks such as tests' captures.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/log.h"

namespace airtime::log {

// Console and file skip lines below this level (default Info); callbacks see every line.
void setMinimumLevel(LogLevel level);

// Appends lines to the file at path from now on, in place of any earlier file. On failure the reason is logged,
// false is returned and the earlier file, if any, stays in use.
bool openFile(const std::filesystem::path& path);
void closeFile();

// From now on console and file lines are kept back (the first 10,000 of them) instead of written, for a command
// whose outcome decides whether they are written at all: releaseHeldLines() writes them (to the file open by
// then) and goes back to writing lines as they come; dropHeldLines() forgets them. Sinks see every line as it
// comes either way.
void holdLines();
void releaseHeldLines();
void dropHeldLines();

// Receives each message without timestamp. Runs under the log's lock, so it must not log itself.
using Sink = std::function<void(LogLevel, std::string_view)>;

// Keeps a sink attached for as long as it lives.
class SinkHandle {
 public:
  SinkHandle(SinkHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  SinkHandle& operator=(SinkHandle&& other) noexcept;
  SinkHandle(const SinkHandle&) = delete;
  SinkHandle& operator=(const SinkHandle&) = delete;
  ~SinkHandle();

 private:
  friend SinkHandle addSink(Sink sink);
  explicit SinkHandle(int id) : id_(id) {}

  int id_;  // 0 once moved from
};

[[nodiscard]] SinkHandle addSink(Sink sink);

// "debug", "info", "warning" or "error", as written in lines.
std::string_view levelName(LogLevel level);

}  // namespace airtime::log
