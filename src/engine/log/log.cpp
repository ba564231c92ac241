/*
 * Stamps messages at or above the minimum level as single lines for stderr and an optional file,
 * and passes every message unstamped to the attached sinks. One State behind one mutex holds the
 * level, the file, the sinks and the lines kept back. The mutex is not recursive, so code that
 * holds it calls writeOut and formatLine, which take no lock, rather than write. The UTF-8 and
 * escaping functions further down use none of this state.
 */
#include "engine/log/log_sinks.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace airtime::log {
namespace {

// Bounds the memory a long hold can take; lines past it are only counted.
constexpr std::size_t kMaxHeldLines = 10000;

struct State {
  std::mutex mutex;
  LogLevel minimumLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::vector<std::pair<int, Sink>> sinks;
  // Ids count up from 1, which leaves 0 to mean a handle that owns no sink.
  int lastSinkId = 0;
  bool holding = false;
  std::vector<std::string> held;
  std::size_t notHeld = 0;  // lines beyond kMaxHeldLines
};

// Never destroyed, so objects torn down at exit can still log.
State& state() {
  static State* s = new State;
  return *s;
}

// "2026-12-23 10:45:40.123 [warning] message\n", local time.
std::string formatLine(LogLevel level, std::string_view message) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  // The date and time take 19 characters, the milliseconds 4 and the terminator 1: 24 of the 32
  // bytes.
  char stamp[32];
  std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(stamp + length, sizeof stamp - length, ".%03d", static_cast<int>(millis));

  std::string line = stamp;
  line += " [";
  line += levelName(level);
  line += "] ";
  // A line break inside the message would pass for the start of another line.
  for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += '\n';
  return line;
}

// Sinks run under the same mutex, so once this returns the sink is not running and will not be
// called again; what it captured may then be destroyed. An id that is not there is ignored.
void removeSink(int id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

// Under the lock.
void writeOut(State& s, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file != nullptr) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);  // so a crash right after still leaves the line in the file
  }
}

}  // namespace

void write(LogLevel level, std::string_view message) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (level >= s.minimumLevel) {
    // Formatted before the choice to hold or write, so a held line keeps the time of its event,
    // not of its release.
    std::string line = formatLine(level, message);
    if (!s.holding) writeOut(s, line);
    else if (s.held.size() < kMaxHeldLines) s.held.push_back(std::move(line));
    else ++s.notHeld;
  }
  // The view need only last for this call, so a sink that keeps the text must copy it.
  for (const auto& entry : s.sinks) entry.second(level, message);
}

void holdLines() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.holding = true;
}

void releaseHeldLines() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The lock is held throughout, so no new line gets in among the old ones. After 10,025 held-back
  // lines this writes 10,000, then a warning that counts 25.
  for (const std::string& line : s.held) writeOut(s, line);
  if (s.notHeld > 0)
    writeOut(s, formatLine(LogLevel::Warning, std::to_string(s.notHeld) + " more log lines were not kept"));
  s.held.clear();
  s.notHeld = 0;
  s.holding = false;
}

void dropHeldLines() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.held.clear();
  s.notHeld = 0;
  s.holding = false;
}

void setMinimumLevel(LogLevel level) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.minimumLevel = level;
}

bool openFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "abe");  // e: close on exec
  if (file == nullptr) {
    // Copied at once, because building the message may change errno.
    int reason = errno;
    error("cannot open log file '" + path.string() + "': " + std::strerror(reason));
    return false;
  }
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = file;
  return true;
}

void closeFile() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
}

SinkHandle addSink(Sink sink) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.emplace_back(++s.lastSinkId, std::move(sink));
  // Still under the lock, so another addSink cannot have raised the id in between.
  return SinkHandle(s.lastSinkId);
}

SinkHandle& SinkHandle::operator=(SinkHandle&& other) noexcept {
  // Without this test, assigning a handle to itself would detach its own sink.
  if (this != &other) {
    if (id_ != 0) removeSink(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

SinkHandle::~SinkHandle() {
  if (id_ != 0) removeSink(id_);
}

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "unknown";
}

}  // namespace airtime::log

namespace airtime::log {
namespace {

// Length of the well-formed UTF-8 sequence of two or more bytes starting at text[i], or 0.
std::size_t utf8SequenceAt(std::string_view text, std::size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative in the comparisons.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  // A sequence cut off by the end of the text counts as malformed, such as E2 82 with nothing
  // after it.
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  unsigned char second = byte(i + 1);
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

}  // namespace

std::string printable(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (std::size_t length = utf8SequenceAt(text, i)) {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
    }
    // Steps past the byte here, so the branches below must use c and not text[i].
    ++i;
    if (c == '\\') {
      // Doubled, so that a backslash followed by n in the text reads differently from an escaped
      // line break.
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      // High digit, then low: 0x1B gives 1 and b, so \x1b.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace airtime::log
