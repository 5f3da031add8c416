#pragma once
// Hands plain text to the device's share facility. A phone or browser shows its
// share sheet; the desktop has none, so the text goes on the clipboard (when a
// window backend offers one) and into shared-log.txt in the data folder. The
// result says where it went, for a short message on screen. One facility for
// every backend: a backend installs its clipboard, or its own sheet, here.
#include <functional>
#include <string>

namespace engine {

struct ShareResult {
  bool ok = false;
  std::string message;   // for the player: where the text went, or what failed
  std::string filePath;  // the file written, if any
  bool clipboard = false;
};

class Share {
 public:
  static constexpr const char* FILE_NAME = "shared-log.txt";

  // Shares `text` (no subject, no attachment); the desktop's file is
  // FILE_NAME, or `fileName` in the data folder for text of another kind.
  static ShareResult ShareText(const std::string& text);
  static ShareResult ShareText(const std::string& text, const std::string& fileName);

  // Installed by a window backend: puts text on the system clipboard, false
  // when it could not. Empty: no clipboard (headless).
  using ClipboardWriter = std::function<bool(const std::string&)>;
  static void SetClipboardWriter(ClipboardWriter writer);
  // Installed by a backend with a share sheet of its own: replaces the
  // desktop's clipboard-and-file.
  using Sheet = std::function<ShareResult(const std::string&)>;
  static void SetSheet(Sheet sheet);
};

}  // namespace engine
