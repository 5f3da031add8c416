#pragma once
// A stored file the console cannot read is moved aside rather than lost or
// overwritten: <name>.corrupt, or .corrupt.2, .corrupt.3, ... when an earlier
// one is still there. Returns the new path.
#include <string>

#include "platform/storage/Files.h"

namespace KIVExtensions::ConfigGUI {

inline std::string MoveAsideCorrupt(const std::string& path) {
  std::string aside = path + ".corrupt";
  for (int n = 2; engine::Files::Exists(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
  engine::Files::Move(path, aside);
  return aside;
}

}  // namespace KIVExtensions::ConfigGUI
