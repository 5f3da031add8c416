#pragma once
// One shared single-channel bitmap (coverage 0..255, row 0 at the top) that
// holds every glyph drawn so far, each rendered at the pixel size it is shown
// at. Glyphs are added on first use; the renderer re-uploads the bitmap when
// Version() changes. When the atlas is full it grows (up to MAX_SIZE square)
// and, once at its largest, starts over empty: glyph regions handed out
// before that are then stale, which is why draw lists are rebuilt each frame.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine::ui {

class Font;

class FontAtlas {
 public:
  // A game's first screens hold a few dozen letters (about 80 rows of 256):
  // the atlas, and the GPU's copy of it, start small and grow with the text.
  static constexpr int INITIAL_SIZE = 256;
  // Animated text leaves a glyph at every size it passed through: starting
  // over at 1024 square (1 MB, and the GPU's copy) drops those instead of
  // growing to 4 MB over a few levels; one frame's text fits many times over.
  static constexpr int MAX_SIZE = 1024;
  static constexpr int PADDING = 1;  // empty pixels around each glyph

  struct Glyph {
    // Region in the atlas, pixels from the top-left; zero size for blanks.
    int x = 0, y = 0, width = 0, height = 0;
    // Offset of the region's top-left from the pen on the baseline, pixels,
    // y growing downwards.
    int xOffset = 0, yOffset = 0;
  };

  FontAtlas();

  // The glyph of `codepoint` in `font` at an em of `pixelSize` pixels. Copy
  // it: a later Get may start the atlas over.
  const Glyph& Get(const Font& font, char32_t codepoint, int pixelSize);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<unsigned char>& Pixels() const { return pixels_; }
  // Bumped whenever the pixels change.
  uint64_t Version() const { return version_; }
  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
  // How many times the atlas started over.
  uint64_t ClearCount() const { return clears_; }
  void Clear();

 private:
  bool Place(int w, int h, int& x, int& y);
  void Grow();

  int width_, height_;
  std::vector<unsigned char> pixels_;
  uint64_t version_ = 1;
  uint64_t clears_ = 0;
  // Shelf packing: rows of glyphs, each as tall as its tallest glyph.
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::map<std::tuple<int, char32_t, int>, Glyph> glyphs_;
};

}  // namespace engine::ui
