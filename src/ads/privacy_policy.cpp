/*
 * Opens the privacy-policy page in the system's browser when the component starts, taking the
 * address from a stored setting and only warning when it is empty.
 */
#include "ads/privacy_policy.h"

#include <string>

#include "platform/log.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/world.h"

namespace airtime {

void PrivacyPolicy::onStart() {
  std::string page = world().settings().getString(kPageSetting);
  if (page.empty()) {
    log::warning("no privacy-policy page to open (text setting " + std::string(kPageSetting) + ")");
    return;
  }
  world().system().openUrl(page);
}

}  // namespace airtime
