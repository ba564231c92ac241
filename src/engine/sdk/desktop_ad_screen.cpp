/*
 * Runs a queue of ad cards on the unscaled clock and draws the front one over the game. A single
 * start time serves the whole queue and is set when a card reaches the front, so waiting cards do
 * not age. beginFrame ends cards whose time is up; render draws what is left and acts on button
 * presses. Both take cards off through closeCurrent, which also restarts the clock and keeps the
 * GUI covered only while cards remain.
 */
#include "engine/sdk/desktop_ad_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/gui/gui_state.h"
#include "platform/time.h"

namespace airtime {
namespace {

constexpr float kBannerHeight = 56.0f;
const Color kBannerColor{0.1f, 0.25f, 0.55f, 0.95f};
const Color kShade{0.0f, 0.0f, 0.0f, 0.88f};
const Color kPanel{0.93f, 0.93f, 0.96f, 1.0f};
const Color kTitle{0.1f, 0.1f, 0.15f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Frame times summed in floating point fall a hair short of whole seconds (300 frames of 1/60 s).
constexpr double kTimeTolerance = 1e-6;

}  // namespace

double DesktopAdScreen::now() const { return time_.unscaledTime(); }

// Adding the tolerance here serves the comparisons and the countdowns alike: a 5 second video at
// 4.9999999 s reads 5.0000009 and ends on that frame.
double DesktopAdScreen::elapsed() const { return now() - shownAt_ + kTimeTolerance; }

void DesktopAdScreen::show(AdCard card) {
  // A card that has to wait must not restart the countdown of the card in front.
  if (cards_.empty()) shownAt_ = now();
  cards_.push_back(std::move(card));
  gui_.setCovered(true);
}

void DesktopAdScreen::clearCards() {
  cards_.clear();
  gui_.setCovered(false);
}

void DesktopAdScreen::closeCurrent(bool played) {
  if (cards_.empty()) return;
  // Moved out first, because popping destroys the queue's card and its onPlayed with it. The
  // callback runs last, once queue, cover and clock are settled, so it may call show itself.
  AdCard closed = std::move(cards_.front());
  cards_.pop_front();
  gui_.setCovered(!cards_.empty());
  shownAt_ = now();
  if (played && closed.onPlayed) closed.onPlayed();
}

void DesktopAdScreen::beginFrame() {
  // Closing a card brings up the next, which may be due at once too (headless, one closable at once).
  while (const AdCard* card = currentCard()) {
    if (card->playsFor > 0.0 && elapsed() >= card->playsFor) {
      closeCurrent(true);
    } else if (!gui_.hasBackend() && card->playsFor <= 0.0 && card->closableAfter >= 0.0 &&
               elapsed() >= card->closableAfter) {
      // Closing for want of a window counts as the close button, not the action: the exit card
      // goes away without quitting.
      closeCurrent(false);
    } else {
      break;
    }
  }
}

void DesktopAdScreen::render() {
  float w = static_cast<float>(gui_.screenWidth()), h = static_cast<float>(gui_.screenHeight());
  if (banner_) {
    Rect strip{0.0f, h - kBannerHeight, w, kBannerHeight};
    gui_.shape({GuiShape::Kind::Box, strip, kBannerColor, {}, 0.0f, 0.0f, nullptr});
    gui_.shape({GuiShape::Kind::Text, strip, kWhite, "Banner ad (desktop ad SDK)", 0.0f, 22.0f, nullptr});
  }
  const AdCard* card = currentCard();
  if (card == nullptr) return;
  gui_.shape({GuiShape::Kind::Box, {0.0f, 0.0f, w, h}, kShade, {}, 0.0f, 0.0f, nullptr});
  Rect panel{w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f};
  // Takes fractions of the panel's height: in a window 1000 high the panel starts at 200 and is
  // 600 high, so row(0.5, 0.14) starts at 500 and is 84 high.
  auto row = [&panel](float top, float height) {
    return Rect{panel.x, panel.y + panel.height * top, panel.width, panel.height * height};
  };
  auto text = [this](Rect where, const std::string& what, float size) {
    gui_.shape({GuiShape::Kind::Text, where, kTitle, what, 0.0f, size, nullptr});
  };
  gui_.shape({GuiShape::Kind::Box, panel, kPanel, {}, 12.0f, 0.0f, nullptr});
  text(row(0.06f, 0.26f), card->title, 40.0f);
  text(row(0.34f, 0.14f), card->detail, 0.0f);
  double seconds = elapsed();
  bool closable = card->closableAfter >= 0.0 && seconds >= card->closableAfter;
  if (card->playsFor > 0.0) {
    // Rounded up, so a 5 second video shows 5 from its first frame and 1 during its last second.
    int left = static_cast<int>(std::ceil(card->playsFor - seconds));
    text(row(0.5f, 0.14f), "Reward in " + std::to_string(left < 0 ? 0 : left) + " s", 0.0f);
  } else if (card->closableAfter >= 0.0 && !closable) {
    int left = static_cast<int>(std::ceil(card->closableAfter - seconds));
    text(row(0.5f, 0.14f), "Close in " + std::to_string(left) + " s", 0.0f);
  }
  // The buttons side by side, centred under the texts; they act after drawing, as closing changes the card.
  bool hasAction = !card->actionLabel.empty();
  int buttons = (hasAction ? 1 : 0) + (closable ? 1 : 0);
  constexpr float kButtonWidth = 160.0f, kGap = 20.0f;
  Rect buttonRow = row(0.7f, 0.2f);
  buttonRow.height = std::min(buttonRow.height, 50.0f);
  // On a panel 600 wide, one button starts 220 from the left edge and two start at 130.
  float x = panel.x + (panel.width - buttons * kButtonWidth - (buttons - 1) * kGap) * 0.5f;
  bool action = false, close = false;
  if (hasAction) {
    action = gui_.overlayButton({x, buttonRow.y, kButtonWidth, buttonRow.height}, card->actionLabel);
    x += kButtonWidth + kGap;
  }
  if (closable) close = gui_.overlayButton({x, buttonRow.y, kButtonWidth, buttonRow.height}, card->closeLabel);
  if (action) {
    // Copied because closeCurrent destroys the card that `card` points to. Running it after the
    // close lets the action show a card of its own.
    std::function<void()> onAction = card->onAction;
    closeCurrent(false);
    if (onAction) onAction();
  } else if (close) {
    closeCurrent(false);
  }
}

}  // namespace airtime
