/*
 * Builds the display's strings from plain values, without keeping any state. Scores, stunt lengths
 * and stunt points go through formatThousands for separators, while speed, gear and boost chain
 * are written as bare numbers or letters.
 */
#include "hud/readout_format.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {

std::string formatThousands(double value) {
  double whole = std::nearbyint(value);  // the default rounding mode sends halves to the even neighbour
  std::string digits = std::to_string(static_cast<long long>(std::fabs(whole)));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come are a multiple of three: "12345" gets one at i
    // = 2, with three left. The i > 0 test keeps "123456" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  // The sign comes from the rounded value, so -0.4 gives "0" and not "-0".
  return whole < 0 ? "-" + out : out;
}

std::string speedText(float metresPerSecond, float speedUnit) {
  // The cap is applied before the conversion to int, so a huge speed cannot overflow it.
  float shown = std::min(static_cast<float>(kMaxShownSpeed), roundHalfEven(metresPerSecond * speedUnit));
  return std::to_string(static_cast<int>(shown));
}

std::string gearText(int gear) {
  if (gear >= 1) return std::to_string(gear);
  return gear == 0 ? "N" : "R";
}

std::string chainText(int boostChain) { return "x" + std::to_string(boostChain); }

std::string stuntLineText(std::string_view label, float metres, float distUnit, std::string_view unitSuffix) {
  return std::string(label) + formatThousands(roundHalfEven(metres * distUnit)) + std::string(unitSuffix);
}

std::string scoreText(float score) { return "Score: " + formatThousands(score); }

std::string stuntPointsText(float tempScore, bool showChain, int boostChain) {
  std::string text = "Stunt: " + formatThousands(tempScore);
  if (showChain) text += " x " + formatThousands(boostChain);
  return text;
}

}  // namespace airtime
