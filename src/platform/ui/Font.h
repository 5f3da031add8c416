#pragma once
// A TrueType font loaded from a file: metrics, advances and kerning at any
// size, and glyph bitmaps (one channel, 0..255 coverage) for the atlas.
//
// Sizes are em sizes: a font size of 32 maps the font's em square to 32
// units. A font whose file could not be read still answers (fixed advance of
// 0.6 em, no glyph shapes), so text lays out and the game goes on.
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class Font {
 public:
  // Reads and parses the file; on failure returns a font that IsValid() is
  // false for and sets `error` to what went wrong.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  // A font without outlines (the fallback).
  static std::unique_ptr<Font> Empty(std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  bool IsValid() const { return impl_ != nullptr; }
  // Unique per font object; the atlas keys glyphs by it.
  int Id() const { return id_; }

  // At `size` (em), in the same units: ascent above the baseline (positive),
  // descent below it (negative), gap between lines, and the line height.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineGap(float size) const;
  float LineHeight(float size) const { return Ascent(size) - Descent(size) + LineGap(size); }
  float Advance(char32_t codepoint, float size) const;
  // Extra advance between two consecutive characters (usually negative).
  float Kerning(char32_t first, char32_t second, float size) const;
  bool HasGlyph(char32_t codepoint) const;
  // Width of a single line of text (no line breaks) at `size`.
  float MeasureWidth(const std::u32string& text, float size) const;

  struct Bitmap {
    int width = 0, height = 0;
    // Offset of the bitmap's top-left corner from the pen on the baseline,
    // in pixels, y growing downwards (so a letter's top has a negative y).
    int xOffset = 0, yOffset = 0;
    std::vector<unsigned char> pixels;  // width * height, row 0 at the top
  };
  // The glyph rendered with an em of `pixelSize` pixels; empty for spaces and
  // for characters the font lacks that have no replacement shape.
  Bitmap Rasterize(char32_t codepoint, int pixelSize) const;

 private:
  struct Impl;
  Font(std::string name, std::unique_ptr<Impl> impl);
  float Scale(float size) const;
  std::string name_;
  std::unique_ptr<Impl> impl_;
  int id_;
};

}  // namespace engine::ui
