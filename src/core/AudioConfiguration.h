#pragma once
// Twenty lists of sound clip names, selected by number (see Sound).
#include <string>
#include <vector>

#include "core/Configuration.h"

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

  // The array numbered `soundIndex` (0..19), or nullptr for any other number.
  const Clips* GetSoundArray(int soundIndex) const;
  Clips* GetSoundArray(int soundIndex);
};
