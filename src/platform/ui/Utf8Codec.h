#pragma once
// UTF-8 to code points and back. Malformed bytes decode as U+FFFD each, so a
// bad string still shows (and edits) without losing the rest of it.
#include <string>
#include <string_view>

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view codepoints);
std::string EncodeUtf8(char32_t codepoint);

}  // namespace engine::ui
