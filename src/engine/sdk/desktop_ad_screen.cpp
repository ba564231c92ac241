#include "engine/sdk/desktop_ad_screen.h"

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

double DesktopAdScreen::elapsed() const { return now() - shownAt_ + kTimeTolerance; }

void DesktopAdScreen::show(AdCard card) {
  if (cards_.empty()) shownAt_ = now();
  cards_.push_back(std::move(card));
}

void DesktopAdScreen::closeCurrent(bool played) {
  if (cards_.empty()) return;
  AdCard closed = std::move(cards_.front());
  cards_.pop_front();
  shownAt_ = now();
  if (played && closed.onPlayed) closed.onPlayed();
}

void DesktopAdScreen::beginFrame() {
  // A card may run its end and bring up the next, which may be due at once too (a 0-second video).
  while (const AdCard* card = currentCard()) {
    if (card->playsFor > 0.0 && elapsed() >= card->playsFor) {
      closeCurrent(true);
    } else if (!gui_.hasBackend() && card->playsFor <= 0.0 && card->closableAfter >= 0.0 &&
               elapsed() >= card->closableAfter) {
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
  gui_.shape({GuiShape::Kind::Box, panel, kPanel, {}, 12.0f, 0.0f, nullptr});
  gui_.shape({GuiShape::Kind::Text, {panel.x, panel.y + 30.0f, panel.width, 60.0f}, kTitle, card->title, 0.0f, 40.0f,
              nullptr});
  gui_.shape({GuiShape::Kind::Text, {panel.x, panel.y + 100.0f, panel.width, 40.0f}, kTitle, card->detail, 0.0f, 0.0f,
              nullptr});
  double seconds = elapsed();
  Rect buttonRow{panel.x + panel.width * 0.5f - 170.0f, panel.y + panel.height - 80.0f, 160.0f, 50.0f};
  if (card->playsFor > 0.0) {
    int left = static_cast<int>(std::ceil(card->playsFor - seconds));
    gui_.label({panel.x + 40.0f, panel.y + panel.height * 0.5f, panel.width - 80.0f, 30.0f},
               "Reward in " + std::to_string(left < 0 ? 0 : left) + " s");
  }
  bool closable = card->closableAfter >= 0.0 && seconds >= card->closableAfter;
  if (!closable && card->closableAfter >= 0.0 && card->playsFor <= 0.0) {
    int left = static_cast<int>(std::ceil(card->closableAfter - seconds));
    gui_.label({buttonRow.x, buttonRow.y, 320.0f, 50.0f}, "Close in " + std::to_string(left) + " s");
  }
  // Buttons run after drawing: closing changes the card being drawn.
  bool action = !card->actionLabel.empty() && gui_.button(buttonRow, card->actionLabel);
  Rect closeRect{buttonRow.x + 180.0f, buttonRow.y, buttonRow.width, buttonRow.height};
  bool close = closable && gui_.button(closeRect, card->closeLabel);
  if (action) {
    std::function<void()> onAction = card->onAction;
    closeCurrent(false);
    if (onAction) onAction();
  } else if (close) {
    closeCurrent(false);
  }
}

}  // namespace airtime
