// What the phone's ad SDK and the interstitial networks would put on screen, drawn over the game with the
// GUI: a banner strip along the bottom, and full-screen cards shown one at a time in the order they were
// asked for. Times are real (unscaled) seconds: an ad plays on while the game is paused.
//
// A card offers its close button after `closableAfter` seconds; a card that plays (a video) ends by itself
// after `playsFor` seconds and then runs `onPlayed`. Where no player can press a button (no window: headless
// runs and tests), a card closes by itself when its close button would appear. A card covers the game as a
// phone's ad does: while one shows, the game's GUI widgets are not drawn and its widgets take no finger.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/engine_system.h"

namespace airtime {

class GuiState;
class Time;

struct AdCard {
  std::string title;
  std::string detail;
  double closableAfter = 0.0;  // less than 0: no close button
  std::string closeLabel = "Close";
  double playsFor = 0.0;       // more than 0: ends by itself then (a video's countdown)
  std::function<void()> onPlayed;
  // A second button beside the close button (the exit card's "Quit"), when actionLabel is set.
  std::string actionLabel;
  std::function<void()> onAction;
};

class DesktopAdScreen final : public EngineSystem {
 public:
  DesktopAdScreen(const Time& time, GuiState& gui) : time_(time), gui_(gui) {}

  void showBanner() { banner_ = true; }
  void hideBanner() { banner_ = false; }
  bool bannerShown() const { return banner_; }

  void show(AdCard card);
  // Takes every card off the screen, waiting ones too, without running their ends.
  void clearCards();
  // The card on screen, or null.
  const AdCard* currentCard() const { return cards_.empty() ? nullptr : &cards_.front(); }
  std::size_t waitingCards() const { return cards_.empty() ? 0 : cards_.size() - 1; }

  // Plays the card on screen on: a video that has run its time ends (start of the frame).
  void beginFrame() override;
  // Draws the banner and the card, and takes presses of the card's buttons (after the GUI pass).
  void render() override;

 private:
  double now() const;
  double elapsed() const;
  // Takes the card on screen off and brings up the next one; `played` runs the card's end.
  void closeCurrent(bool played);

  const Time& time_;
  GuiState& gui_;
  bool banner_ = false;
  std::deque<AdCard> cards_;
  double shownAt_ = 0.0;
};

}  // namespace airtime
