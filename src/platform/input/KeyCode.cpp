/*
 * Maps keys to names and back through one table indexed by the enum value, so the order of kNames
 * must follow KeyCode exactly. The reverse lookup scans that table in lower case.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
const char* const kNames[] = {
    "None",      "A",          "B",           "C",
    "D",         "E",          "F",           "G",
    "H",         "I",          "J",           "K",
    "L",         "M",          "N",           "O",
    "P",         "Q",          "R",           "S",
    "T",         "U",          "V",           "W",
    "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "Space",      "Return",      "Escape",
    "Backspace", "Tab",        "Delete",      "Insert",
    "Home",      "End",        "PageUp",      "PageDown",
    "LeftArrow", "RightArrow", "UpArrow",     "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",   "BackQuote",   "Minus",
    "Equals",    "Comma",      "Period",      "Slash",
    "Semicolon", "Quote",      "LeftBracket", "RightBracket",
    "Backslash", "F1",         "F2",          "F3",
    "F4",        "F5",         "F6",          "F7",
    "F8",        "F9",         "F10",         "F11",
    "F12",
};
// This checks the count alone: two swapped names would still compile and give wrong keys.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count),
              "every key has a name");

std::string Lower(std::string s) {
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
  // which is undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

const char* KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  // A negative value becomes a huge size_t and so also falls back to "None".
  return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "None";
}

std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
  std::string wanted = Lower(name);
  // Starts at 1 so that "None" is not accepted as a key; "alpha0" is found at index 27.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (Lower(kNames[i]) == wanted) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace engine
