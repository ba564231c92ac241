// Placement triggers on screen objects, and the menu's ad and store buttons.
#pragma once

#include <array>
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace airtime {

class Node;

enum class AdType { NewScene = 0, Pause = 1, EndGame = 2 };
inline constexpr std::array<std::string_view, 3> kAdTypeNames = {"NewScene", "Pause", "EndGame"};

// Each time it is enabled, asks for its placement: NewScene; Pause (game time runs for the interstitial 1 s
// later, and stops again at 1.2 s); EndGame (with itself as host and nothing to run after).
class Ad final : public Component {
 public:
  AdType type = AdType::NewScene;

  void visitFields(FieldVisitor& f) override;
  void onEnable() override;
  void onDisable() override;
  // Stops game time (time scale 0).
  void time();
};

// The banner, each time it is enabled.
class MainBanner final : public Component {
 public:
  void onEnable() override;
};

// A menu's privacy and more-games buttons: privacyButton is bound to showYs, moreButton to more.
class MoreAndYs final : public Component {
 public:
  Ref<Node> privacyPanel;  // kept for scenes that set it; the buttons do not use it
  Ref<Button> privacyButton;
  Ref<Button> moreButton;

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;
  // The platform's privacy page.
  void showYs();
  // The platform's more-games page.
  void more();
};

}  // namespace airtime
