// Rules of the level flow, apart from the components that hold their fields: stored menu progress, the
// picture selection, the level-load step's ad rule and log lines, and the show volumes' camera switch.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace airtime {

// The settings key of the last level opened from a menu scene: "levelIndex_" and the scene's name.
std::string levelIndexKey(std::string_view menuScene);
// The picture to bring back: a stored index 0 <= stored < pictures; none for anything else (nothing stored
// reads as -1; an index past the pictures is left from a menu that had more).
std::optional<std::size_t> restorableIndex(int stored, std::size_t pictures);
// The first selected picture: the lowest index whose alpha is exactly 1; none when no picture is.
std::optional<std::size_t> firstSelected(std::span<const float> alphas);

// Scenes whose names begin with a capital "M" (the menus) load without the start-of-level ad.
bool loadsWithoutAd(std::string_view sceneName);
// The level-load step's log line for a load of this kind, followed in the log by the scene's name.
std::string_view loadLogLine(bool additive, bool async);

// What a show volume does with the view when it is asked.
enum class ShowAction {
  GiveBack,  // its show camera goes off: the chase camera is on again
  Keep,      // nothing changes
  Take,      // its show camera comes on
};
// mainCameraEnabled: the level's chase camera; open: this volume holds the view; anyOpen: some volume does;
// platformMainCameraOn: an enabled camera tagged as the main one exists.
ShowAction showAction(bool mainCameraEnabled, bool open, bool anyOpen, bool platformMainCameraOn);

}  // namespace airtime
