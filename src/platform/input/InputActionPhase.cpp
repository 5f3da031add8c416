/*
 * Gives each input action phase a fixed name as a string literal, which the caller need not free.
 */
#include "platform/input/InputActionPhase.h"

namespace engine {

const char* InputActionPhaseName(InputActionPhase phase) {
  switch (phase) {
    case InputActionPhase::Disabled:
      return "Disabled";
    case InputActionPhase::Waiting:
      return "Waiting";
    case InputActionPhase::Started:
      return "Started";
    case InputActionPhase::Performed:
      return "Performed";
    case InputActionPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace engine
