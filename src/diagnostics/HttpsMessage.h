#pragma once
// Kinds of message the log server knows, sent by name.
#include <cstdint>

namespace KIVExtensions::ConfigGUI::Networking {

enum class HttpsMessage : int32_t { Exception = 0, Warrning = 1, Log = 2, ApiMessage = 3 };

// "Exception", "Warrning", "Log" or "ApiMessage".
const char* HttpsMessageName(HttpsMessage kind);

}  // namespace KIVExtensions::ConfigGUI::Networking
