/*
 * Compares and rounds vectors one component at a time, with the rounding done in double so that
 * the range check comes before the narrowing cast.
 */
#include "util/Vector3Extensions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "util/MathHelper.h"

namespace {

int32_t RoundHalfEven(double value, const char* axis) {
  // The floor makes the fraction non-negative for negative values too: -2.5 gives -3 and 0.5, and
  // since -3 is odd the result is -2. Likewise 2.5 gives 2.
  double below = std::floor(value);
  double fraction = value - below;
  double rounded = fraction < 0.5   ? below
                   : fraction > 0.5 ? below + 1.0
                                    : (std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
  // The negated test also rejects NaN, for which both comparisons are false.
  if (!(rounded >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<int32_t>::max())))
    throw std::out_of_range(std::string("RoundVector3ToInt: ") + axis + " = " +
                            std::to_string(value) + " does not fit a 32-bit integer");
  return static_cast<int32_t>(rounded);
}

// Pulls the value back towards the previous cell. With previous 3 and minOffset 0.2, 3.6 becomes
// 3.4 and stays at 3, while 3.8 becomes 3.6 and moves to 4.
float Hysteresis(float value, int32_t previous, float minOffset) {
  float d = value - static_cast<float>(previous);
  if (d > 0.5f) return -minOffset;
  if (d < -0.5f) return minOffset;
  return 0.0f;
}

}  // namespace

bool Vector3Extensions::Approximately(engine::Vec3 v1, engine::Vec3 v2) {
  return MathHelper::Approximately(v1.x, v2.x) && MathHelper::Approximately(v1.y, v2.y) &&
         MathHelper::Approximately(v1.z, v2.z);
}

engine::Vec3Int Vector3Extensions::RoundVector3ToInt(engine::Vec3 v) {
  return engine::Vec3Int(RoundHalfEven(v.x, "x"), RoundHalfEven(v.y, "y"), RoundHalfEven(v.z, "z"));
}

engine::Vec3Int Vector3Extensions::RoundVector3ToIntWithMinOffset(engine::Vec3 v,
                                                                  engine::Vec3Int prevTilePos,
                                                                  float minOffset) {
  float x = v.x + Hysteresis(v.x, prevTilePos.x, minOffset);
  float z = v.z + Hysteresis(v.z, prevTilePos.z, minOffset);
  return engine::Vec3Int(RoundHalfEven(x, "x"), RoundHalfEven(v.y, "y"), RoundHalfEven(z, "z"));
}
