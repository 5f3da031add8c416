#pragma once
// Reads AssetsConfiguration.json: the templates and per-colour materials the game builds with.
#include "core/content/ContentReading.h"

class AssetsReader {
 public:
  static void Read(ContentReading& reading);
};
