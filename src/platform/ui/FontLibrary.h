#pragma once
// The fonts of one engine (Engine::Service<FontLibrary>()) and the atlas
// their glyphs are drawn from. A font name resolves to a registered path, or
// to <directory>/<name>.ttf; the bold face of "X" is "X-Bold". The default
// directory holds DejaVu Sans (Debian's fonts-dejavu-core).
//
// A name that cannot be loaded is reported to the log once, with the path
// tried, and stands in with the default font (or, if that is missing too, a
// font without shapes): text still lays out, nothing crashes.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class FontLibrary {
 public:
  static constexpr const char* DEFAULT_FONT = "DejaVuSans";
  static constexpr const char* DEFAULT_DIRECTORY = "/usr/share/fonts/truetype/dejavu";
  static constexpr const char* BOLD_SUFFIX = "-Bold";

  explicit FontLibrary(Engine& engine);

  const std::string& Directory() const { return directory_; }
  // Fonts already loaded stay; names not loaded yet resolve in the new place.
  void SetDirectory(std::string directory) { directory_ = std::move(directory); }
  void Register(const std::string& name, std::string path) { paths_[name] = std::move(path); }

  Font& Get(const std::string& name, bool bold = false);
  Font& Default(bool bold = false) { return Get(DEFAULT_FONT, bold); }
  FontAtlas& Atlas() { return atlas_; }

 private:
  Font* Load(const std::string& fullName);

  std::string directory_ = DEFAULT_DIRECTORY;
  std::map<std::string, std::string> paths_;
  std::map<std::string, std::unique_ptr<Font>> fonts_;
  // Names that failed, mapped to the font standing in for them.
  std::map<std::string, Font*> substitutes_;
  std::set<std::string> failed_;  // reported once
  std::unique_ptr<Font> empty_;
  FontAtlas atlas_;
};

}  // namespace engine::ui
