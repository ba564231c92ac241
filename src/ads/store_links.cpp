/*
 * Opens a configured page when a component starts; both components go through one helper and
 * differ only in the setting they name.
 */
#include "ads/store_links.h"

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/world.h"

namespace airtime {
namespace {

void openStorePage(World& world, std::string_view setting) {
  std::string address = world.settings().getString(setting);
  // An empty address ends here, so openUrl is never handed one.
  if (address.empty()) {
    log::warning("no store page to open (text setting " + std::string(setting) + ")");
    return;
  }
  world.system().openUrl(address);
}

}  // namespace

void buyTshirt::onStart() { openStorePage(world(), "ads.storeAlbumPage"); }

void ToPlayStore::onStart() { openStorePage(world(), "ads.storeArtistPage"); }

}  // namespace airtime
