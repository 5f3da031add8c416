/*
 * Packs glyph bitmaps left to right on shelves in one shared image. Get looks a glyph up by font
 * id, code point and pixel size, and on a miss renders it, finds room through Place and copies the
 * pixels in. When Place fails, Get grows the image, or clears it once both sides are at the
 * maximum, and tries again.
 */
#include "platform/ui/FontAtlas.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace engine::ui {

FontAtlas::FontAtlas()
    : width_(INITIAL_SIZE),
      height_(INITIAL_SIZE),
      pixels_(static_cast<size_t>(INITIAL_SIZE) * INITIAL_SIZE, 0) {}

void FontAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
  ++clears_;
}

// From 256x256 the sizes run 256x512, 512x512, 512x1024, 1024x1024, so neither side passes
// MAX_SIZE.
void FontAtlas::Grow() {
  // Double the height first, then the width, keeping what is packed.
  int newWidth = width_, newHeight = height_;
  if (height_ <= width_) {
    newHeight = height_ * 2;
  } else {
    newWidth = width_ * 2;
  }
  std::vector<unsigned char> grown(static_cast<size_t>(newWidth) * newHeight, 0);
  // Copied row by row because a wider image has a different row stride.
  for (int row = 0; row < height_; ++row)
    std::copy_n(pixels_.begin() + static_cast<long>(row) * width_, width_,
                grown.begin() + static_cast<long>(row) * newWidth);
  pixels_ = std::move(grown);
  // Packed glyphs keep their pixel positions; the open shelf just gets room.
  width_ = newWidth;
  height_ = newHeight;
  ++version_;
}

// In a 256 wide atlas with shelfX_ at 250, a 12 wide glyph opens a new shelf below the tallest
// glyph of the current one. On failure x and y are left unset.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  if (w > width_ || h > height_) return false;
  if (shelfX_ + w > width_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const FontAtlas::Glyph& FontAtlas::Get(const Font& font, char32_t codepoint, int pixelSize) {
  auto key = std::make_tuple(font.Id(), codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Font::Bitmap bitmap = font.Rasterize(codepoint, pixelSize);
  Glyph glyph;
  glyph.xOffset = bitmap.xOffset;
  glyph.yOffset = bitmap.yOffset;
  // Blank glyphs take no room but are still cached, so they are rasterized once.
  if (bitmap.width > 0 && bitmap.height > 0) {
    int w = bitmap.width + 2 * PADDING, h = bitmap.height + 2 * PADDING;
    int x = 0, y = 0;
    while (!Place(w, h, x, y)) {
      if (width_ < MAX_SIZE || height_ < MAX_SIZE) {
        Grow();
      } else if (!glyphs_.empty()) {
        Clear();
      } else {
        return glyphs_[key] = Glyph{};  // larger than the largest atlas: drawn as nothing
      }
    }
    glyph.x = x + PADDING;
    glyph.y = y + PADDING;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    for (int row = 0; row < bitmap.height; ++row)
      std::copy_n(bitmap.pixels.begin() + static_cast<long>(row) * bitmap.width, bitmap.width,
                  pixels_.begin() + static_cast<long>(glyph.y + row) * width_ + glyph.x);
    ++version_;
  }
  return glyphs_[key] = glyph;
}

}  // namespace engine::ui
