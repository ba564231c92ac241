/*
 * Passes addresses and clipboard texts to SDL while connected_ is set, and otherwise keeps them
 * inside the object. openUrl hands on the normalised address from browserAddress, not the caller's
 * text.
 */
#include "engine/system/desktop_system_services.h"

#include <SDL.h>

#include "engine/system/web_address.h"
#include "platform/log.h"

namespace airtime {

bool DesktopSystemServices::openUrl(std::string_view url) {
  std::optional<std::string> address = browserAddress(url);
  if (!address) {
    log::warning("not opened in the browser (only http: and https: addresses are): \"" + log::printable(url) + "\"");
    return false;
  }
  // Recorded before the attempt, so an address that SDL then fails to open is listed too.
  opened_.push_back(*address);
  if (!connected_) {
    log::info("browser (not connected to the desktop): would open " + *address);
    return true;
  }
  if (SDL_OpenURL(address->c_str()) != 0) {
    log::warning("the browser did not open " + *address + ": " + SDL_GetError());
    return false;
  }
  log::info("opened in the browser: " + *address);
  return true;
}

void DesktopSystemServices::setClipboardText(std::string_view text) {
  // Kept when connected as well; SDL needs the terminated copy.
  clipboard_ = std::string(text);
  if (connected_ && SDL_SetClipboardText(clipboard_.c_str()) != 0)
    log::warning(std::string("the clipboard did not take the text: ") + SDL_GetError());
}

std::string DesktopSystemServices::clipboardText() {
  if (!connected_) return clipboard_;
  // SDL allocates this text and the caller must free it, hence the copy.
  char* text = SDL_GetClipboardText();
  std::string out = text != nullptr ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace airtime
