#pragma once
// Reads _Configuration/Materials.json: named materials, each a colour and a shader.
#include "core/content/ContentReading.h"

class MaterialsReader {
 public:
  static void Read(ContentReading& reading);
};
