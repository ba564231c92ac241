// A placement trigger on a screen object: each time it is enabled it asks for its placement (an end-of-level
// screen for EndGame, with itself as the host; a pause screen for Pause; an interstitial for NewScene).
#pragma once

#include <string_view>

#include "platform/component.h"

namespace airtime {

enum class AdType { NewScene, Pause, EndGame };
inline constexpr std::string_view kAdTypeNames[] = {"NewScene", "Pause", "EndGame"};

class Ad : public Component {
 public:
  AdType type = AdType::NewScene;

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
};

}  // namespace airtime
