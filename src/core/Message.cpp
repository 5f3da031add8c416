/*
 * Expands TAPFORT_MESSAGES into one switch case per message, so the names follow the list.
 */
#include "core/Message.h"

const char* MessageName(Message message) {
  switch (message) {
#define TAPFORT_MESSAGE_CASE(name, number, signature) \
  case Message::name:                                 \
    return #name;
    TAPFORT_MESSAGES(TAPFORT_MESSAGE_CASE)
#undef TAPFORT_MESSAGE_CASE
  }
  return "Unknown";
}
