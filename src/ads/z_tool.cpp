/*
 * Stateless helpers. The clock methods read the device's local time and pass it to free functions
 * that take the time as an argument, so those rules can be run on any chosen moment. The position
 * setters read the local position, replace the named axes and write the whole vector back.
 */
#include "ads/z_tool.h"

#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/log.h"
#include "platform/node.h"
#include "platform/system_services.h"
#include "platform/world.h"

namespace airtime {
namespace {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

bool inShieldTime(const std::tm& local) {
  // tm_wday counts from Sunday as 0, so 0 and 6 are the weekend.
  if (local.tm_wday == 0 || local.tm_wday == 6) return false;
  return local.tm_hour > 6 && local.tm_hour <= 18;
}

bool isBefore(const std::tm& local, int year, int month, int day, int hour, int minute, int second) {
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 compares as 124 and 2. Tuples
  // compare field by field from the year down, and an equal moment is not before.
  return std::tie(local.tm_year, local.tm_mon, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) <
         std::make_tuple(year - 1900, month - 1, day, hour, minute, second);
}

bool ZTool::InShieldTime() { return inShieldTime(localNow()); }

// There is no lower bound: the result is true at any time before the given moment.
bool ZTool::InTimeRange(int year, int month, int day, int hour, int minute, int second) {
  return isBefore(localNow(), year, month, day, hour, minute, second);
}

void ZTool::CopyText(World& world, std::string_view text) { world.system().setClipboardText(text); }

std::string ZTool::CheckAndCreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The error_code overload reports a failure without throwing; the path is returned even then, so
  // only the log shows it.
  if (ec) log::warning("cannot create the folder " + path + ": " + ec.message());
  return path;
}

void ZTool::Identity(Node& node) {
  node.setLocalPosition(Vector3::zero());
  node.setLocalRotation(Quaternion::identity());
  node.setLocalScale(Vector3::one());
}

void ZTool::SetLocalPosX(Node& node, float x) {
  Vector3 p = node.localPosition();
  node.setLocalPosition({x, p.y, p.z});
}

void ZTool::SetLocalPosY(Node& node, float y) {
  Vector3 p = node.localPosition();
  node.setLocalPosition({p.x, y, p.z});
}

void ZTool::SetLocalPosZ(Node& node, float z) {
  Vector3 p = node.localPosition();
  node.setLocalPosition({p.x, p.y, z});
}

void ZTool::SetLocalPosXY(Node& node, float x, float y) { node.setLocalPosition({x, y, node.localPosition().z}); }

void ZTool::SetLocalPosXZ(Node& node, float x, float z) { node.setLocalPosition({x, node.localPosition().y, z}); }

void ZTool::SetLocalPosYZ(Node& node, float y, float z) { node.setLocalPosition({node.localPosition().x, y, z}); }

void ZTool::AddChild(Node& parent, Node& child) { child.setParent(&parent); }

bool ZTool::IsInRange(Random& random, int range, int min, int maxExclusive) {
  // With min 0 and maxExclusive 100, a range of 30 accepts 0 to 29, or 30 draws in 100.
  return random.range(min, maxExclusive) < range;
}

}  // namespace airtime
