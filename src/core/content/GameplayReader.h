#pragma once
// Reads GameplayConfiguration.json: the camera, the tap mask and the pace of a turn.
#include "core/content/ContentReading.h"

class GameplayReader {
 public:
  static void Read(ContentReading& reading);
};
