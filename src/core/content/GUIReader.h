#pragma once
// Reads GUIConfiguration.json: the screens, the safe area and the screen timings.
#include "core/content/ContentReading.h"

class GUIReader {
 public:
  static void Read(ContentReading& reading);
};
