/*
 * Converts text to Base64 and back, with the empty string standing for absent, empty and failed
 * input alike.
 */
#include "persistence/Encryptor.h"

#include "platform/storage/Base64.h"
#include "platform/storage/Utf8Validator.h"

std::string Encryptor::EncryptBase64(const std::optional<std::string>& value) {
  if (!value || value->empty()) return "";
  return engine::Base64::Encode(*value);
}

std::string Encryptor::DecryptBase64(const std::optional<std::string>& value) {
  if (!value || value->empty()) return "";
  std::string bytes;
  if (!engine::Base64::Decode(*value, bytes)) return "";
  // Valid Base64 can hold arbitrary bytes, so the decoded text is checked separately.
  if (!engine::Utf8Validator::IsValid(bytes)) return "";
  return bytes;
}
