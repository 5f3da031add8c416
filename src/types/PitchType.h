#pragma once
// How a requested sound is pitched: fixed, or drawn afresh each time so that
// repeats do not grate.
#include <cstdint>
#include <optional>
#include <string>

enum class PitchType : int32_t {
  Normal = 0,
  Low = 1,
  High = 2,
  RandomLow = 3,
  RandomNormal = 4,
  RandomHigh = 5,
};

const char* PitchTypeName(PitchType type);
std::optional<PitchType> ParsePitchType(const std::string& name);
// The playback rate for `type`; `unitDraw` in [0, 1] places a random kind in its range.
float PitchFactor(PitchType type, float unitDraw);
