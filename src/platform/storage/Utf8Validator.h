#pragma once
// UTF-8 checks for text that crosses a file or a network boundary.
#include <cstddef>
#include <string_view>

namespace engine {

class Utf8Validator {
 public:
  // Well-formed UTF-8: no overlong forms, no surrogates, nothing above
  // U+10FFFF, no cut-off sequence. On failure `errorOffset` gets the offset of
  // the first bad byte.
  static bool IsValid(std::string_view text, size_t* errorOffset = nullptr);
};

}  // namespace engine
