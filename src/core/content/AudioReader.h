#pragma once
// Reads AudioConfiguration.json: the clip lists, one per sound, the recipes
// the clips are made from, each sound's pitch, the music and the volumes.
#include "core/content/ContentReading.h"

class AudioReader {
 public:
  static void Read(ContentReading& reading);
};
