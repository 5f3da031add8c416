#pragma once
// Reads AudioConfiguration.json: the clip lists, one per sound.
#include "core/content/ContentReading.h"

class AudioReader {
 public:
  static void Read(ContentReading& reading);
};
