#include "types/MatColor.h"

// Maps a colour to fixed text; None is a value with its own name, while a number such as 6 gives
// "Unknown".
const char* MatColorName(MatColor color) {
  switch (color) {
    case MatColor::Blue:
      return "Blue";
    case MatColor::Green:
      return "Green";
    case MatColor::Purple:
      return "Purple";
    case MatColor::Red:
      return "Red";
    case MatColor::Yellow:
      return "Yellow";
    case MatColor::None:
      return "None";
  }
  return "Unknown";
}
