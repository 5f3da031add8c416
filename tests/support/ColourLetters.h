#pragma once
// The one-letter colour names the text boards of the tests use: B G P R Y
// (upper or lower case), as the board dump writes them.
#include <cctype>

#include "types/MatColor.h"

namespace testsupport {

// MatColor::None for a letter that names no colour.
inline MatColor ColourOfLetter(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'B':
      return MatColor::Blue;
    case 'G':
      return MatColor::Green;
    case 'P':
      return MatColor::Purple;
    case 'R':
      return MatColor::Red;
    case 'Y':
      return MatColor::Yellow;
    default:
      return MatColor::None;
  }
}

// The upper-case letter of a colour; '-' for none.
inline char LetterOfColour(MatColor c) {
  switch (c) {
    case MatColor::Blue:
      return 'B';
    case MatColor::Green:
      return 'G';
    case MatColor::Purple:
      return 'P';
    case MatColor::Red:
      return 'R';
    case MatColor::Yellow:
      return 'Y';
    default:
      return '-';
  }
}

}  // namespace testsupport
