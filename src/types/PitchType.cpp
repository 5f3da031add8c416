#include "types/PitchType.h"

#include <algorithm>

namespace {
const char* const kNames[] = {"Normal", "Low", "High", "RandomLow", "RandomNormal", "RandomHigh"};
// A fixed rate, or a range to draw from. A fifth of an octave either way is
// variety enough for a repeated effect without changing what it is.
struct Range {
  float low, high;
};
const Range kRanges[] = {{1.0f, 1.0f},  {0.8f, 0.8f}, {1.25f, 1.25f},
                         {0.75f, 0.9f}, {0.9f, 1.1f}, {1.1f, 1.35f}};
}  // namespace

const char* PitchTypeName(PitchType type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < 6 ? kNames[i] : "Unknown";
}

std::optional<PitchType> ParsePitchType(const std::string& name) {
  for (int32_t i = 0; i < 6; ++i)
    if (name == kNames[i]) return static_cast<PitchType>(i);
  return std::nullopt;
}

float PitchFactor(PitchType type, float unitDraw) {
  const auto i = static_cast<int32_t>(type);
  const Range r = kRanges[i >= 0 && i < 6 ? i : 0];
  return r.low + (r.high - r.low) * std::clamp(unitDraw, 0.0f, 1.0f);
}
