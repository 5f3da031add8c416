/*
 * Reads metrics and glyph bitmaps from a TrueType file through stb_truetype, whose function bodies
 * the define below places in this source file; it must come before the include. Load returns a
 * Font even on failure: it fills in the error and gives one without an Impl, which measures with
 * fixed fractions of the size and draws nothing. Layout code can therefore use the result either
 * way.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <atomic>

#include "platform/storage/MappedFile.h"

namespace engine::ui {

namespace {
// Atomic, so fonts created on different threads still get different ids.
std::atomic<int> nextFontId{1};
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscent = 0.76f;
constexpr float kFallbackDescent = -0.24f;
}  // namespace

struct Font::Impl {
  // The info below keeps pointers into these bytes, so the mapping has to live as long as it does.
  MappedFile data;
  stbtt_fontinfo info{};
  float unitsPerEm = 1;
  int ascent = 0, descent = 0, lineGap = 0;
  int Glyph(char32_t cp) const {
    int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // A missing character is drawn as the replacement character; if the font lacks that too, index
    // 0 selects its missing-glyph shape.
    if (g == 0 && cp != U'\uFFFD') g = stbtt_FindGlyphIndex(&info, 0xFFFD);
    return g;
  }
};

Font::Font(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), impl_(std::move(impl)), id_(nextFontId++) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Empty(std::string name) {
  return std::unique_ptr<Font>(new Font(std::move(name), nullptr));
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  auto impl = std::make_unique<Impl>();
  try {
    // Mapped, not read: the letters a game shows touch a small part of a font.
    impl->data = MappedFile::Open(path);
  } catch (const FileError& e) {
    error = e.what();
    return Empty(path);
  }
  const unsigned char* bytes = impl->data.Data();
  // An empty file takes the error path without its bytes being read.
  int offset = impl->data.Empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, bytes, offset)) {
    error = "not a TrueType font: " + path;
    return Empty(path);
  }
  float emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  // For a font with 2048 units per em, emScale is 1/2048 and this gives 2048. At size 32 an
  // advance of 1024 units then becomes 16 pixels.
  impl->unitsPerEm = emScale > 0 ? 1.0f / emScale : 1.0f;
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  return std::unique_ptr<Font>(new Font(path, std::move(impl)));
}

float Font::Scale(float size) const { return impl_ ? size / impl_->unitsPerEm : size; }

float Font::Ascent(float size) const {
  return impl_ ? impl_->ascent * Scale(size) : kFallbackAscent * size;
}

float Font::Descent(float size) const {
  return impl_ ? impl_->descent * Scale(size) : kFallbackDescent * size;
}

float Font::LineGap(float size) const { return impl_ ? impl_->lineGap * Scale(size) : 0.0f; }

float Font::Advance(char32_t cp, float size) const {
  if (!impl_) return kFallbackAdvance * size;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, impl_->Glyph(cp), &advance, &bearing);
  return advance * Scale(size);
}

float Font::Kerning(char32_t first, char32_t second, float size) const {
  if (!impl_) return 0;
  return stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Glyph(first), impl_->Glyph(second)) *
         Scale(size);
}

bool Font::HasGlyph(char32_t cp) const {
  // Asks stb directly, because Impl::Glyph would report the replacement glyph as a match.
  return impl_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

float Font::MeasureWidth(const std::u32string& text, float size) const {
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += Advance(text[i], size);
    if (i + 1 < text.size()) width += Kerning(text[i], text[i + 1], size);
  }
  return width;
}

Font::Bitmap Font::Rasterize(char32_t cp, int pixelSize) const {
  Bitmap out;
  if (!impl_ || pixelSize <= 0) return out;
  int glyph = impl_->Glyph(cp);
  // A space has no outline and yields an empty bitmap; its width comes from Advance.
  if (stbtt_IsGlyphEmpty(&impl_->info, glyph)) return out;
  float scale = Scale(static_cast<float>(pixelSize));
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  out.width = x1 - x0;
  out.height = y1 - y0;
  // Offsets run from the glyph's origin on the baseline with y pointing down, so yOffset is
  // negative for a glyph that rises above it.
  out.xOffset = x0;
  out.yOffset = y0;
  if (out.width <= 0 || out.height <= 0) return Bitmap{};
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  stbtt_MakeGlyphBitmap(&impl_->info, out.pixels.data(), out.width, out.height, out.width, scale,
                        scale, glyph);
  return out;
}

}  // namespace engine::ui
