/*
 * Walks the text one sequence at a time: the lead byte gives the length and smallest allowed code
 * point, then the continuation bytes add six bits each.
 */
#include "platform/storage/Utf8Validator.h"

#include <cstdint>

namespace engine {

bool Utf8Validator::IsValid(std::string_view text, size_t* errorOffset) {
  size_t i = 0;
  // Callers pass the sequence's first byte, even when a later byte is at fault.
  auto fail = [&](size_t at) {
    if (errorOffset) *errorOffset = at;
    return false;
  };
  while (i < text.size()) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int length;
    uint32_t cp;
    uint32_t min;
    if ((b & 0xe0) == 0xc0) {
      length = 2, cp = b & 0x1f, min = 0x80;
    } else if ((b & 0xf0) == 0xe0) {
      length = 3, cp = b & 0x0f, min = 0x800;
    } else if ((b & 0xf8) == 0xf0) {
      length = 4, cp = b & 0x07, min = 0x10000;
    } else {
      return fail(i);
    }
    for (int k = 1; k < length; ++k) {
      if (i + k >= text.size()) return fail(i);
      uint8_t c = static_cast<uint8_t>(text[i + k]);
      if ((c & 0xc0) != 0x80) return fail(i);
      cp = (cp << 6) | (c & 0x3f);
    }
    // C0 80 decodes to 0, below its minimum 0x80, so it is overlong; ED A0 80 gives the surrogate
    // 0xD800.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return fail(i);
    i += static_cast<size_t>(length);
  }
  return true;
}

}  // namespace engine
