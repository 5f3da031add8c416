#pragma once
// Lays out a text in a box: line breaks at '\n', word wrapping at spaces
// when a wrap width is given (a word longer than a line breaks between
// characters), kerning, and alignment in the box.
//
// Coordinates are in the text's units with the origin at the box's top-left
// corner, x to the right and y upwards (so baselines are negative).
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Transform.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

class Font;

class TextLayout {
 public:
  struct Settings {
    float fontSize = 32;
    float lineSpacing = 1;  // multiple of the font's line height
    bool wrap = false;      // break lines longer than the box width
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vec2 box{0.0f};  // width, height
  };
  struct Glyph {
    char32_t codepoint;
    int index;  // position of the character in the text, in code points
    float x;    // pen position at the glyph's start
    float baseline;
    float advance;  // includes the kerning towards the next character
    int line;
  };
  struct Line {
    int firstGlyph = 0;
    int glyphCount = 0;
    int startIndex = 0;  // code point range of the line, without its break
    int endIndex = 0;
    float x = 0;      // left edge after alignment
    float width = 0;  // without trailing spaces
    float baseline = 0;
  };

  static TextLayout Build(const Font& font, std::string_view utf8, const Settings& settings);
  static TextLayout Build(const Font& font, const std::u32string& text, const Settings& settings);

  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  const std::vector<Line>& Lines() const { return lines_; }
  // Widest line and the block's height (line count times line height).
  float Width() const { return width_; }
  float Height() const { return height_; }
  float LineHeight() const { return lineHeight_; }
  // The caret before the character at `index` (code points; the text's
  // length puts it after the last one): x, and the baseline of its line.
  Vec2 CaretPosition(int index) const;
  // The character index nearest to a point (for placing the caret by a click).
  int IndexAt(Vec2 point) const;

 private:
  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  float width_ = 0, height_ = 0, lineHeight_ = 0;
};

}  // namespace engine::ui
