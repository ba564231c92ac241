/*
 * Draws a small debug panel and forwards its buttons to the mediation manager. Drawing only looks
 * for an existing manager, while the button actions go through manager(), which makes one if
 * needed. A raised order therefore shows up on a later pass, and the providers are sorted by it at
 * the next Show or IsCached.
 */
#include "ads/interstitial_test.h"

#include "ads/global_interstitial_manager.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/world.h"

namespace airtime {
namespace {

constexpr float kLeft = 20.0f, kTop = 20.0f, kWidth = 320.0f, kRowHeight = 44.0f, kRowGap = 10.0f;

// Rows are 54 apart, height plus gap: row 2 starts at 20 + 2 * 54 = 128 and ends at 172.
Rect row(int index) { return {kLeft, kTop + index * (kRowHeight + kRowGap), kWidth, kRowHeight}; }

}  // namespace

void InterstitialTest::visitFields(FieldVisitor& f) { field(f, "location", location); }

void InterstitialTest::onStart() {
  Graphics& graphics = world().graphics();
  graphics.setResolution(graphics.screenWidth() / 2, graphics.screenHeight() / 2, true, 60);
}

void InterstitialTest::onGui() {
  Gui& gui = world().gui();
  // "null" is only display text; the buttons still pass the empty string.
  gui.label(row(0), "location: " + (location.empty() ? std::string("null") : location));
  if (gui.button(row(1), "Cache")) cache();
  if (gui.button(row(2), "Show")) show();
  // Uses Instance rather than GetOrCreate, so that merely showing the panel creates nothing; the
  // orders read "?" until a manager exists.
  GlobalInterstitialManager* found = GlobalInterstitialManager::Instance(world());
  std::string ostrel = found ? std::to_string(found->ostrelAdsOrder) : "?";
  std::string mirrabel = found ? std::to_string(found->mirrabelOrder) : "?";
  if (gui.button(row(3), "ostrel ads order: " + ostrel)) raiseOstrelAdsOrder();
  if (gui.button(row(4), "mirrabel order: " + mirrabel)) raiseMirrabelOrder();
}

GlobalInterstitialManager* InterstitialTest::manager() {
  GlobalInterstitialManager* found = GlobalInterstitialManager::GetOrCreate(world());
  if (!found) log::error("the interstitial debug panel finds no mediation manager");
  return found;
}

void InterstitialTest::cache() {
  if (GlobalInterstitialManager* m = manager()) m->Cache(location);
}

void InterstitialTest::show() {
  if (GlobalInterstitialManager* m = manager()) m->Show(location);
}

void InterstitialTest::raiseOstrelAdsOrder() {
  if (GlobalInterstitialManager* m = manager()) ++m->ostrelAdsOrder;
}

void InterstitialTest::raiseMirrabelOrder() {
  if (GlobalInterstitialManager* m = manager()) ++m->mirrabelOrder;
}

}  // namespace airtime
