/*
 * Delivers a text through an installed share sheet if there is one, and otherwise tries both the
 * clipboard and a file, reporting which of them worked. The installed callbacks are process-wide
 * and unlocked, so a backend should set them before anything is shared.
 */
#include "platform/device/Share.h"

#include "platform/core/Log.h"
#include "platform/storage/FileError.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace engine {

namespace {
// The static inside the function is built on first use, so installing does not depend on the order
// in which globals are set up. An empty function counts as none installed.
Share::ClipboardWriter& Clipboard() {
  static Share::ClipboardWriter writer;
  return writer;
}
Share::Sheet& InstalledSheet() {
  static Share::Sheet sheet;
  return sheet;
}
}  // namespace

void Share::SetClipboardWriter(ClipboardWriter writer) { Clipboard() = std::move(writer); }

void Share::SetSheet(Sheet sheet) { InstalledSheet() = std::move(sheet); }

ShareResult Share::ShareText(const std::string& text) { return ShareText(text, FILE_NAME); }

ShareResult Share::ShareText(const std::string& text, const std::string& fileName) {
  // The sheet's own result is returned as it is, and `fileName` plays no part.
  if (InstalledSheet()) return InstalledSheet()(text);
  ShareResult result;
  if (Clipboard()) {
    try {
      result.clipboard = Clipboard()(text);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Share: the clipboard failed: ") + e.what());
    }
  }
  try {
    result.filePath = Paths::Join(Paths::PersistentDataPath(), fileName);
    Files::WriteAllText(result.filePath, text);
  } catch (const FileError& e) {
    Log::Warning(std::string("Share: ") + e.what());
    // An empty path marks the failed write for the checks below.
    result.filePath.clear();
  }
  result.ok = result.clipboard || !result.filePath.empty();
  if (result.clipboard && !result.filePath.empty()) {
    result.message = "Copied to the clipboard and saved to " + result.filePath;
  } else if (result.clipboard) {
    result.message = "Copied to the clipboard (the file could not be written)";
  } else if (!result.filePath.empty()) {
    result.message = "Saved to " + result.filePath;
  } else {
    result.message = "Could not share: no clipboard and the file could not be written";
  }
  return result;
}

}  // namespace engine
