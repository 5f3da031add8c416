#pragma once
// Sound requests; the number selects a clip array of AudioConfiguration, from
// which one clip is drawn at random each time.
#include <cstdint>
#include <optional>
#include <string>

enum class Sound : int32_t {
  Null = 0,
  Jump = 1,  // the enemies leap away when the level is won
  Run = 2,   // a wave runs onto the grid
  ArrowRelease = 3,
  ArrowHit = 4,
  DeathRegular = 5,
  DeathFire = 6,
  DeathLighting = 7,
  DeathIce = 8,
  FireBlast = 9,
  LightningStrike = 10,
  Freeze = 11,
  HelmetOff = 12,
  BarricadeHit = 13,
  BarricadeFall = 14,
  CastleHit = 15,
  Combo = 16,
  Win = 17,
  Lose = 18,
  Click = 19,
};

inline constexpr int32_t kSoundCount = 20;

// The value's name as written in code and content ("ArrowRelease"); "Unknown" otherwise.
const char* SoundName(Sound sound);
std::optional<Sound> ParseSound(const std::string& name);
