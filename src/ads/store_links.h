// Store links: each opens one page of a music store in the system browser, once at start. The addresses are the
// text settings ads.storeAlbumPage (buyTshirt) and ads.storeArtistPage (ToPlayStore); with none set, nothing
// opens (logged).
#pragma once

#include "platform/component.h"

namespace airtime {

class buyTshirt final : public Component {
 public:
  void onStart() override;
};

class ToPlayStore final : public Component {
 public:
  void onStart() override;
};

}  // namespace airtime
