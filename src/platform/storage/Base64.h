#pragma once
// Base64 with the standard alphabet and '=' padding. Decoding is strict: no
// white space, no missing or misplaced padding, no stray bits after the last
// byte; anything else is reported with its offset.
#include <string>
#include <string_view>

namespace engine {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // True and the bytes in `out` when `text` is valid; else false, `out` empty
  // and, when given, `error` saying what is wrong and where.
  static bool Decode(std::string_view text, std::string& out, std::string* error = nullptr);
};

}  // namespace engine
