/*
 * Decides from the arguments alone and keeps no state, so callers pass in each stored index, alpha
 * and camera flag.
 */
#include "flow/flow_rules.h"

namespace airtime {

std::string levelIndexKey(std::string_view menuScene) { return "levelIndex_" + std::string(menuScene); }

std::optional<std::size_t> restorableIndex(int stored, std::size_t pictures) {
  // With 3 pictures, 2 is accepted while 3 and -1 give none.
  if (stored < 0 || static_cast<std::size_t>(stored) >= pictures) return std::nullopt;
  return static_cast<std::size_t>(stored);
}

std::optional<std::size_t> firstSelected(std::span<const float> alphas) {
  for (std::size_t i = 0; i < alphas.size(); ++i)
    if (alphas[i] == 1.0f) return i;
  return std::nullopt;
}

bool loadsWithoutAd(std::string_view sceneName) { return sceneName.starts_with('M'); }

std::string_view loadLogLine(bool additive, bool async) {
  if (additive) return async ? "LoadLevelAdditiveAsyc: " : "LoadLevelAdditive: ";
  return async ? "LoadLevelAsync: " : "LoadLevel: ";
}

ShowAction showAction(bool mainCameraEnabled, bool open, bool anyOpen, bool platformMainCameraOn) {
  // Has to come first: the next test also matches an open volume and would keep its camera on for
  // good.
  if (mainCameraEnabled && open) return ShowAction::GiveBack;
  if (anyOpen || mainCameraEnabled || open || platformMainCameraOn) return ShowAction::Keep;
  return ShowAction::Take;
}

}  // namespace airtime
