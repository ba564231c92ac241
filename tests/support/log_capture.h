// Records every log line written while it lives.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/log/log_sinks.h"

namespace airtime {

struct LoggedLine {
  LogLevel level;
  std::string message;
  bool operator==(const LoggedLine&) const = default;
};

inline void PrintTo(const LoggedLine& line, std::ostream* out) {
  *out << log::levelName(line.level) << ": " << line.message;
}

class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;  // the sink points at this object
  LogCapture& operator=(const LogCapture&) = delete;

  // Read only while no other thread logs: lines are appended under the log's lock, not this object's.
  const std::vector<LoggedLine>& lines() const { return lines_; }
  std::vector<std::string> messages(LogLevel level) const;

 private:
  std::vector<LoggedLine> lines_;
  log::SinkHandle handle_;  // declared last so it detaches before lines_ goes away
};

}  // namespace airtime
