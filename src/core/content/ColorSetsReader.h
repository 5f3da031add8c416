#pragma once
// Reads _Configuration/ColorSets/<Name>.json: the colour sets levels draw their enemies from.
#include "core/content/ContentReading.h"

class ColorSetsReader {
 public:
  static void Read(ContentReading& reading);
};
