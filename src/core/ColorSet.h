#pragma once
// The colours the enemies of a level are drawn from; an entry listed twice is
// drawn twice as often.
#include <cstdint>
#include <string>
#include <vector>

#include "types/MatColor.h"

class ColorSet {
 public:
  std::vector<MatColor> Colors;

  // The sum of the colours' numbers: a cheap fingerprint of the set.
  int32_t ID() const;
  int32_t ColorsCount() const { return static_cast<int32_t>(Colors.size()); }

  const std::string& Name() const { return name; }
  void SetName(std::string assetName) { name = std::move(assetName); }

 private:
  std::string name;
};
