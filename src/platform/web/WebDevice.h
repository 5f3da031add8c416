#pragma once
// The phone's facilities through the page: the haptic pulse on
// navigator.vibrate where the browser has it (a light, medium or heavy pulse
// is 10, 20 or 35 ms), and the share sheet: navigator.share with the text,
// else the clipboard, with a short message on the page either way.
#include <string>

namespace engine {

class WebDevice {
 public:
  // Gives Haptics its motor and Share its sheet.
  static void Install();
  // Offers `text` to the share sheet (or copies it); `title` names it there.
  static void Share(const std::string& title, const std::string& text);
  // A short message at the bottom of the page for a few seconds.
  static void Notice(const std::string& text);
};

}  // namespace engine
