// How the display writes its numbers and read-outs. Whole numbers come from rounding to the nearest integer
// with halves going to the even neighbour (12.5 -> 12, 13.5 -> 14).
#pragma once

#include <string>
#include <string_view>

namespace airtime {

// The stunt labels: each ends with a full-width colon and a blank.
inline constexpr std::string_view kJumpLabel = "跳跃： ";
inline constexpr std::string_view kDriftLabel = "漂移： ";
inline constexpr std::string_view kCrashedText = "Crashed";
// The largest speed the read-out shows.
inline constexpr int kMaxShownSpeed = 9999;

// A value rounded to a whole number, with thousands separators: 12345.4 -> "12,345", -1234 -> "-1,234".
std::string formatThousands(double value);
// A speed in m/s in the shown unit (speedUnit per m/s), rounded, at most 9999, as a plain whole number.
std::string speedText(float metresPerSecond, float speedUnit);
// Gears 1 and up by number, 0 "N", below 0 "R".
std::string gearText(int gear);
// "x" and the boost chain.
std::string chainText(int boostChain);
// The stunt line: the label, the length in metres × distUnit rounded and separated, then the unit.
std::string stuntLineText(std::string_view label, float metres, float distUnit, std::string_view unitSuffix);
// "Score: " and the score.
std::string scoreText(float score);
// "Stunt: " and the stunt's points, followed by " x " and the boost chain when the chain counts (combo
// boost types with a chain of 1 or more).
std::string stuntPointsText(float tempScore, bool showChain, int boostChain);

}  // namespace airtime
