#pragma once
// Twenty lists of sound clip names, selected by number (see Sound), with the
// recipes the clips are synthesized from, how each sound is pitched, the music
// and the two volumes.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "platform/audio/SoundRecipe.h"
#include "types/PitchType.h"

class AudioConfiguration : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "AudioConfiguration";
  static constexpr int CLIP_ARRAY_COUNT = 20;
  const char* ClassName() const override { return CLASS_NAME; }

  using Clips = std::vector<std::string>;
  Clips _clipsArray_0, _clipsArray_1, _clipsArray_2, _clipsArray_3, _clipsArray_4;
  Clips _clipsArray_5, _clipsArray_6, _clipsArray_7, _clipsArray_8, _clipsArray_9;
  Clips _clipsArray_10, _clipsArray_11, _clipsArray_12, _clipsArray_13, _clipsArray_14;
  Clips _clipsArray_15, _clipsArray_16, _clipsArray_17, _clipsArray_18, _clipsArray_19;

  // Every clip named in the arrays, by name.
  std::map<std::string, engine::SoundRecipe> Recipes;
  // How each sound (by number) is pitched when it plays.
  std::array<PitchType, CLIP_ARRAY_COUNT> Pitches{};
  // The music loop; no voices means no music.
  engine::MusicRecipe Music;
  static constexpr const char* MUSIC_CLIP = "music";
  // The soft sound of a tap the grid refuses (a lone enemy); a recipe of its
  // own, outside the twenty arrays. No recipe means no sound.
  static constexpr const char* REFUSED_TAP_CLIP = "refused_tap";
  float MusicVolume = 0.35f;
  float EffectsVolume = 0.7f;

  // The array numbered `soundIndex` (0..19), or nullptr for any other number.
  const Clips* GetSoundArray(int soundIndex) const;
  Clips* GetSoundArray(int soundIndex);
};
