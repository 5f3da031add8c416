/*
 * Names sounds and parses those names through one table indexed by the enum's number, so both
 * directions share the same texts.
 */
#include "types/Sound.h"

namespace {
// The order must follow the enum: entry 3 is ArrowRelease. Too few entries would still compile and
// leave null pointers at the end, which ParseSound must not compare with.
const char* const kNames[kSoundCount] = {"Null",
                                         "Jump",
                                         "Run",
                                         "ArrowRelease",
                                         "ArrowHit",
                                         "DeathRegular",
                                         "DeathFire",
                                         "DeathLighting",
                                         "DeathIce",
                                         "FireBlast",
                                         "LightningStrike",
                                         "Freeze",
                                         "HelmetOff",
                                         "BarricadeHit",
                                         "BarricadeFall",
                                         "CastleHit",
                                         "Combo",
                                         "Win",
                                         "Lose",
                                         "Click"};
}  // namespace

const char* SoundName(Sound sound) {
  const auto i = static_cast<int32_t>(sound);
  // The range is checked before indexing, so -1 or 20 gives "Unknown" instead of reading outside
  // the table.
  return i >= 0 && i < kSoundCount ? kNames[i] : "Unknown";
}

// "Null" parses to Sound::Null, a real value; an empty result means the text is not in the table.
std::optional<Sound> ParseSound(const std::string& name) {
  for (int32_t i = 0; i < kSoundCount; ++i)
    if (name == kNames[i]) return static_cast<Sound>(i);
  return std::nullopt;
}
