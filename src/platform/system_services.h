// The operating system's browser and clipboard.
#pragma once

#include <string>
#include <string_view>

namespace airtime {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Opens an http: or https: address in the system browser (never through a shell). Any other address is
  // refused; false, with a log line, when it is refused or no browser opens.
  virtual bool openUrl(std::string_view url) = 0;
  virtual void setClipboardText(std::string_view text) = 0;
  virtual std::string clipboardText() = 0;
};

}  // namespace airtime
