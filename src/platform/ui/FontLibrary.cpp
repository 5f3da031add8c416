#include "platform/ui/FontLibrary.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

namespace engine::ui {

// An installed program brings its fonts along.
FontLibrary::FontLibrary(Engine&) {
  const std::string installed = Paths::InstalledDataPath();
  if (!installed.empty() && Files::IsDirectory(Paths::Join(installed, "fonts")))
    directory_ = Paths::Join(installed, "fonts");
}

Font* FontLibrary::Load(const std::string& fullName) {
  if (auto it = fonts_.find(fullName); it != fonts_.end()) return it->second.get();
  if (auto it = substitutes_.find(fullName); it != substitutes_.end()) return it->second;
  // Reached when a regular face failed while standing in for its bold: there is no substitute yet,
  // and the error is not logged twice.
  if (failed_.count(fullName)) return nullptr;
  auto pathIt = paths_.find(fullName);
  std::string path = pathIt != paths_.end() ? pathIt->second : directory_ + "/" + fullName + ".ttf";
  std::string error;
  auto font = Font::Load(path, error);
  if (!font->IsValid()) {
    Log::Error("Font \"" + fullName + "\" is not available (" + error + "); using a fallback");
    failed_.insert(fullName);
    return nullptr;
  }
  Font* raw = font.get();
  fonts_[fullName] = std::move(font);
  return raw;
}

Font& FontLibrary::Get(const std::string& name, bool bold) {
  std::string fullName = bold ? name + BOLD_SUFFIX : name;
  if (Font* font = Load(fullName)) return *font;
  // Fall back: the regular face of the same name, then the default face.
  Font* standIn = nullptr;
  if (bold) standIn = Load(name);
  // Recurses once at most, since the inner call has the default name. A missing "X-Bold" tries
  // "X", "DejaVuSans-Bold", "DejaVuSans", then the empty font.
  if (!standIn && name != DEFAULT_FONT) standIn = &Get(DEFAULT_FONT, bold);
  if (!standIn) {
    if (!empty_) empty_ = Font::Empty("(no font)");
    standIn = empty_.get();
  }
  substitutes_[fullName] = standIn;
  return *standIn;
}

}  // namespace engine::ui
