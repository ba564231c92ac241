// Opens the game's privacy policy (the text setting ads.privacyPolicyPage, a page of the game's operator) in
// the system browser, once, when it starts; with no page set nothing opens (logged). The consent dialog's
// privacy button shows the panel that carries it.
#pragma once

#include <string_view>

#include "platform/component.h"

namespace airtime {

class PrivacyPolicy final : public Component {
 public:
  static constexpr std::string_view kPageSetting = "ads.privacyPolicyPage";

  void onStart() override;
};

}  // namespace airtime
