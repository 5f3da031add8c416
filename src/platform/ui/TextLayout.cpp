/*
 * Turns a string into positioned glyphs and lines, then answers caret and hit-test queries from
 * that result. Building runs in two passes: the text is first cut into character ranges, one per
 * line, and the ranges are then measured, kerned and aligned into glyphs. Glyph and line indices
 * refer to the decoded code points, so callers holding UTF-8 must not use them as byte offsets.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Utf8Codec.h"

namespace engine::ui {

TextLayout TextLayout::Build(const Font& font, std::string_view utf8, const Settings& settings) {
  return Build(font, DecodeUtf8(utf8), settings);
}

namespace {

struct Range {
  int start, end;  // characters [start, end) of one line
};

// Greedy word wrap of one paragraph [start, end).
void WrapParagraph(const Font& font, const std::u32string& text, int start, int end, float size,
                   float maxWidth, std::vector<Range>& out) {
  int lineStart = start;
  // Each pass emits one line. With advances of 10 and a width of 40, "aa bb" overflows at index 4,
  // so [0, 2) is emitted and the next line starts at 3, dropping the space.
  while (true) {
    float x = 0;
    int lastSpace = -1;
    int breakAt = -1;
    for (int i = lineStart; i < end; ++i) {
      char32_t c = text[i];
      float advance = font.Advance(c, size);
      // A space can't cause a break, so trailing spaces may run past the width.
      if (c == U' ') {
        lastSpace = i;
        x += advance;
        continue;
      }
      // The first character is accepted even if too wide; otherwise lineStart would not advance
      // and the loop would not end.
      if (x + advance > maxWidth && i > lineStart) {
        breakAt = i;
        break;
      }
      x += advance;
    }
    if (breakAt < 0) {
      out.push_back({lineStart, end});
      return;
    }
    if (lastSpace > lineStart) {
      out.push_back({lineStart, lastSpace});
      lineStart = lastSpace + 1;
    } else {
      out.push_back({lineStart, breakAt});
      lineStart = breakAt;
    }
  }
}

}  // namespace

TextLayout TextLayout::Build(const Font& font, const std::u32string& text, const Settings& s) {
  TextLayout layout;
  const float size = s.fontSize;
  const int n = static_cast<int>(text.size());

  std::vector<Range> ranges;
  int paragraphStart = 0;
  // Running to n inclusive closes the last paragraph. Empty text thus still yields one empty
  // range, which keeps ranges.size() - 1 below from wrapping around.
  for (int i = 0; i <= n; ++i) {
    if (i == n || text[i] == U'\n') {
      if (s.wrap && s.box.x > 0) {
        WrapParagraph(font, text, paragraphStart, i, size, s.box.x, ranges);
      } else {
        ranges.push_back({paragraphStart, i});
      }
      paragraphStart = i + 1;
    }
  }

  float ascent = font.Ascent(size);
  float descent = font.Descent(size);
  layout.lineHeight_ = font.LineHeight(size) * s.lineSpacing;
  layout.height_ = (ascent - descent) + layout.lineHeight_ * static_cast<float>(ranges.size() - 1);
  // A box 100 high with a 60 high block starts at -20 when centred. A block taller than the box
  // gives a positive top for middle and lower alignment, spilling above it.
  float top = -(s.box.y - layout.height_) * VerticalShare(s.alignment);

  for (size_t li = 0; li < ranges.size(); ++li) {
    const Range& r = ranges[li];
    Line line;
    line.firstGlyph = static_cast<int>(layout.glyphs_.size());
    line.startIndex = r.start;
    line.endIndex = r.end;
    line.baseline = top - ascent - layout.lineHeight_ * static_cast<float>(li);
    float x = 0;
    float inkWidth = 0;  // up to the last character that is not a space
    for (int i = r.start; i < r.end; ++i) {
      float advance = font.Advance(text[i], size);
      if (i + 1 < r.end) advance += font.Kerning(text[i], text[i + 1], size);
      layout.glyphs_.push_back(Glyph{text[i], i, x, line.baseline, advance, static_cast<int>(li)});
      x += advance;
      if (text[i] != U' ') inkWidth = x;
    }
    line.glyphCount = static_cast<int>(layout.glyphs_.size()) - line.firstGlyph;
    line.width = inkWidth;
    line.x = (s.box.x - line.width) * HorizontalShare(s.alignment);
    // The alignment shift needs the finished line width, so it is applied after the glyphs are
    // placed.
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
      layout.glyphs_[g].x += line.x;
    layout.width_ = std::max(layout.width_, line.width);
    layout.lines_.push_back(line);
  }
  return layout;
}

Vec2 TextLayout::CaretPosition(int index) const {
  if (lines_.empty()) return Vec2(0.0f);
  const Line* line = &lines_.back();
  for (const Line& l : lines_) {
    // An index at a dropped space or newline equals endIndex, so its caret stays at the end of
    // that line.
    if (index <= l.endIndex) {
      line = &l;
      break;
    }
  }
  for (int g = line->firstGlyph; g < line->firstGlyph + line->glyphCount; ++g)
    if (glyphs_[g].index >= index) return Vec2(glyphs_[g].x, line->baseline);
  if (line->glyphCount == 0) return Vec2(line->x, line->baseline);
  const Glyph& last = glyphs_[line->firstGlyph + line->glyphCount - 1];
  return Vec2(last.x + last.advance, line->baseline);
}

int TextLayout::IndexAt(Vec2 point) const {
  if (lines_.empty()) return 0;
  // The line whose band (from half a line above its baseline) holds the point.
  const Line* line = &lines_.front();
  // Baselines descend, so the last match wins; a point above all lines keeps the first.
  for (const Line& l : lines_)
    if (point.y <= l.baseline + lineHeight_ * 0.75f) line = &l;
  for (int g = line->firstGlyph; g < line->firstGlyph + line->glyphCount; ++g) {
    const Glyph& glyph = glyphs_[g];
    // The left half of a glyph gives its own index, the right half falls through to the next.
    if (point.x < glyph.x + glyph.advance * 0.5f) return glyph.index;
  }
  return line->endIndex;
}

}  // namespace engine::ui
