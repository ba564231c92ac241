#include "ads/ad.h"

#include "ads/ad_placements.h"

namespace airtime {

// Scene files name the field "adType": a component's "type" is its class there.
void Ad::visitFields(FieldVisitor& f) { enumField(f, "adType", type, kAdTypeNames); }

void Ad::onEnable() {
  switch (type) {
    case AdType::NewScene: adPlacements().newScene(); break;
    case AdType::Pause: adPlacements().pause(); break;
    case AdType::EndGame: adPlacements().endGame(*this, {}); break;
  }
}

}  // namespace airtime
