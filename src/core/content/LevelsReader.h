#pragma once
// Reads LevelsConfiguration.json and every level file it lists.
#include "core/content/ContentReading.h"

class LevelsReader {
 public:
  static void Read(ContentReading& reading);
};
