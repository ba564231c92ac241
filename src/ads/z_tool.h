// Small utilities: two time windows on the device's local clock, the clipboard, folders, local positions and
// random picks.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"

namespace airtime {

class Node;
class World;

// The rules behind the time windows, on a given local time.
// Weekdays from 07:00 to 18:59.
bool inShieldTime(const std::tm& local);
// Earlier than the given moment.
bool isBefore(const std::tm& local, int year, int month, int day, int hour, int minute, int second);

class ZTool {
 public:
  static bool InShieldTime();
  static bool InTimeRange(int year, int month, int day, int hour, int minute, int second);

  // Puts the text on the system clipboard (an empty text for none).
  static void CopyText(World& world, std::string_view text);
  // Creates the folder (and its parents) if missing; returns the path.
  static std::string CheckAndCreateDirectory(const std::string& path);

  // Local position, rotation and scale back to identity.
  static void Identity(Node& node);
  static void SetLocalPosX(Node& node, float x);
  static void SetLocalPosY(Node& node, float y);
  static void SetLocalPosZ(Node& node, float z);
  static void SetLocalPosXY(Node& node, float x, float y);
  static void SetLocalPosXZ(Node& node, float x, float z);
  static void SetLocalPosYZ(Node& node, float y, float z);
  static void AddChild(Node& parent, Node& child);

  // True when a uniform whole number from [min, maxExclusive) is less than range.
  static bool IsInRange(Random& random, int range, int min, int maxExclusive);
  // A uniformly chosen element, or null for an empty list.
  template <class T>
  static const T* GetRandomFrom(Random& random, const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace airtime
