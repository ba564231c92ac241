// Diagnostic log lines for game and engine code. Safe to call from any thread.
#pragma once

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

}  // namespace log
}  // namespace airtime
