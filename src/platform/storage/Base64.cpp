/*
 * Converts between bytes and Base64 text by packing each group of three bytes or four characters
 * into a 24-bit integer and cutting it up again. Encode indexes the alphabet directly, while
 * Decode uses a reverse table made from it at compile time. Decode validates as it converts, and
 * each rejection goes through Fail, which empties the output.
 */
#include "platform/storage/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeTable() {
  std::array<int, 256> table{};
  // -1 marks a byte outside the alphabet, because 0 is the value of 'A'. '=' stays at -1 too, so
  // Decode has to handle padding before the lookup.
  for (int& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<int, 256> kValues = MakeTable();

bool Fail(std::string& out, std::string* error, std::string message) {
  out.clear();
  if (error) *error = std::move(message);
  return false;
}

std::string Describe(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Space, control bytes and bytes from 0x7f up are shown in hex, so a newline reads "byte 0x0a".
  if (u >= 0x21 && u < 0x7f) return std::string("'") + c + "'";
  static const char* hex = "0123456789abcdef";
  return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The uint8_t casts matter where char is signed: widening 0xff directly would spread its sign
    // bits over the other bytes.
    uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                 uint32_t(uint8_t(bytes[i + 2]));
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

bool Base64::Decode(std::string_view text, std::string& out, std::string* error) {
  out.clear();
  if (text.size() % 4 != 0)
    return Fail(out, error, "length " + std::to_string(text.size()) + " is not a multiple of 4");
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=') {
        // Padding only in the last group, only in its last two places, and
        // nothing but padding after it.
        if (!last || k < 2) return Fail(out, error, "padding at offset " + std::to_string(i + k));
        ++pad;
        v[k] = 0;
        continue;
      }
      if (pad > 0) return Fail(out, error, "data after padding at offset " + std::to_string(i + k));
      v[k] = kValues[static_cast<unsigned char>(c)];
      if (v[k] < 0)
        return Fail(out, error,
                    "invalid character " + Describe(c) + " at offset " + std::to_string(i + k));
    }
    uint32_t n =
        (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    // Each byte string has one accepted spelling: "QQ==" packs to 0x410000 and gives 'A', while
    // "QR==" packs to 0x411000 and is refused for the bits below the byte.
    if ((pad == 1 && (n & 0xff) != 0) || (pad == 2 && (n & 0xffff) != 0))
      return Fail(out, error,
                  "stray bits before the padding at offset " + std::to_string(i + 3 - pad));
    out += char((n >> 16) & 0xff);
    if (pad < 2) out += char((n >> 8) & 0xff);
    if (pad < 1) out += char(n & 0xff);
  }
  return true;
}

}  // namespace engine
