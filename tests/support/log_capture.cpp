/*
 * Registers a log sink that stores a copy of each message with its level, and picks messages by
 * level in the order logged.
 */
#include "support/log_capture.h"

namespace airtime {

LogCapture::LogCapture()
    : handle_(log::addSink([this](LogLevel level, std::string_view message) {
        lines_.push_back({level, std::string(message)});
      })) {}

std::vector<std::string> LogCapture::messages(LogLevel level) const {
  std::vector<std::string> result;
  for (const LoggedLine& line : lines_) {
    if (line.level == level) result.push_back(line.message);
  }
  return result;
}

}  // namespace airtime
