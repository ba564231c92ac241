// Diagnostic log lines for game and engine code. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace airtime {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

// One message becomes one line: UTF-8 bytes are written as given, line breaks inside it as spaces.
void write(LogLevel level, std::string_view message);

inline void debug(std::string_view message) { write(LogLevel::Debug, message); }
inline void info(std::string_view message) { write(LogLevel::Info, message); }
inline void warning(std::string_view message) { write(LogLevel::Warning, message); }
inline void error(std::string_view message) { write(LogLevel::Error, message); }

// Outside text (a web reply, a platform message) made safe for a log line: control characters, backslashes and
// bytes that are not UTF-8 become escapes (\n, \\, \x1b); UTF-8 text, Chinese included, stays as it is.
std::string printable(std::string_view text);

}  // namespace log
}  // namespace airtime
