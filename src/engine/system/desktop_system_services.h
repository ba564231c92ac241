// The browser and clipboard on desktop. Until the game window connects it to the desktop (headless runs,
// tests) nothing leaves the process: an address that would open is logged and kept in openedUrls(), and the
// clipboard is a text in memory. Connected, addresses go to SDL_OpenURL and the clipboard is the system's.
#pragma once

#include <string>
#include <vector>

#include "platform/system_services.h"

namespace airtime {

class DesktopSystemServices final : public SystemServices {
 public:
  void connectToDesktop(bool connected) { connected_ = connected; }

  bool openUrl(std::string_view url) override;
  void setClipboardText(std::string_view text) override;
  std::string clipboardText() override;

  // Every address handed to the browser (or that would have been), in order.
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  bool connected_ = false;
  std::vector<std::string> opened_;
  std::string clipboard_;
};

}  // namespace airtime
