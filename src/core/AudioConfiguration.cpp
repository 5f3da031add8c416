/*
 * Maps a sound's number to its clip list, so callers can pick one of the separately named fields
 * at run time.
 */
#include "core/AudioConfiguration.h"

AudioConfiguration::Clips* AudioConfiguration::GetSoundArray(int soundIndex) {
  // The order here is the numbering: entry n must point at _clipsArray_n.
  Clips* arrays[CLIP_ARRAY_COUNT] = {
      &_clipsArray_0,  &_clipsArray_1,  &_clipsArray_2,  &_clipsArray_3,  &_clipsArray_4,
      &_clipsArray_5,  &_clipsArray_6,  &_clipsArray_7,  &_clipsArray_8,  &_clipsArray_9,
      &_clipsArray_10, &_clipsArray_11, &_clipsArray_12, &_clipsArray_13, &_clipsArray_14,
      &_clipsArray_15, &_clipsArray_16, &_clipsArray_17, &_clipsArray_18, &_clipsArray_19};
  if (soundIndex < 0 || soundIndex >= CLIP_ARRAY_COUNT) return nullptr;
  return arrays[soundIndex];
}

const AudioConfiguration::Clips* AudioConfiguration::GetSoundArray(int soundIndex) const {
  // Casting const away is harmless here: the other overload only takes addresses, and the result
  // is const again.
  return const_cast<AudioConfiguration*>(this)->GetSoundArray(soundIndex);
}
