#pragma once
// The progress file's wrapping: Base64 (standard alphabet, padded) of UTF-8.
// Neither direction throws; a failure gives the empty string.
#include <optional>
#include <string>

class Encryptor {
 public:
  // Empty for an empty or absent value.
  static std::string EncryptBase64(const std::optional<std::string>& value);
  // Empty when `value` is not valid Base64 or its bytes are not UTF-8.
  static std::string DecryptBase64(const std::optional<std::string>& value);
};
