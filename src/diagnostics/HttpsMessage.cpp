/*
 * Gives the text name under which each message kind is sent.
 */
#include "diagnostics/HttpsMessage.h"

namespace KIVExtensions::ConfigGUI::Networking {

const char* HttpsMessageName(HttpsMessage kind) {
  switch (kind) {
    case HttpsMessage::Exception:
      return "Exception";
    case HttpsMessage::Warrning:
      return "Warrning";
    case HttpsMessage::Log:
      return "Log";
    case HttpsMessage::ApiMessage:
      return "ApiMessage";
  }
  // Reached only by a value cast from outside the four enumerators.
  return "Log";
}

}  // namespace KIVExtensions::ConfigGUI::Networking
