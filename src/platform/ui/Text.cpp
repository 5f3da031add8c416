/*
 * Turns a label's string into textured quads for the draw list. Layout() works out lines and glyph
 * positions and reuses them while the text, font and settings stay equal. Populate() takes that
 * layout, maps its origin to the screen, fetches the glyphs from the shared atlas and pushes
 * shadow, outline and face in that order, so the face ends up on top.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Compares each field of Settings exactly. A field missing here would let Layout() return a stale
// cache after that setting changed.
bool SameSettings(const TextLayout::Settings& a, const TextLayout::Settings& b) {
  return a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.wrap == b.wrap &&
         a.alignment == b.alignment && a.box == b.box;
}

// Glyphs are rasterized at a few sizes only, so that a label growing in a
// tween does not fill the atlas with every size it passes through; the quads
// are scaled to the exact size.
int AtlasPixelSize(float exact) {
  int px = static_cast<int>(std::lround(exact));
  // The steps widen with the size: 31 becomes 32, 50 becomes 52 and 101 becomes 104. The floor of
  // 1 keeps Populate from dividing by zero, and past 256 the quads are stretched instead.
  if (px <= 24) return std::max(px, 1);
  if (px <= 48) return (px + 1) / 2 * 2;
  if (px <= 96) return (px + 2) / 4 * 4;
  return std::min((px + 4) / 8 * 8, 256);
}

}  // namespace

const Font& Text::GetFont() const {
  return gameObject().GetScene().GetEngine().Service<FontLibrary>().Get(font, bold);
}

TextLayout::Settings Text::CurrentSettings() const {
  TextLayout::Settings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  s.alignment = alignment;
  // Read from the rect at each call, so resizing the element is noticed by the cache check in
  // Layout().
  s.box = rectTransform().rect().size();
  return s;
}

const TextLayout& Text::Layout() const {
  const Font& f = GetFont();
  TextLayout::Settings s = CurrentSettings();
  // The text and settings are compared by value, the font by address. The returned reference is to
  // the member cache, which a later rebuild overwrites.
  if (!hasCache_ || cachedFont_ != &f || cachedText_ != text || !SameSettings(s, cachedSettings_)) {
    cached_ = TextLayout::Build(f, text, s);
    cachedFont_ = &f;
    cachedText_ = text;
    cachedSettings_ = s;
    hasCache_ = true;
  }
  return cached_;
}

float Text::PreferredWidth() const {
  TextLayout::Settings s = CurrentSettings();
  // Built apart from the cache, because storing an unwrapped layout there would force Layout() to
  // rebuild on its next call.
  s.wrap = false;
  return TextLayout::Build(GetFont(), text, s).Width();
}

float Text::PreferredHeight() const { return Layout().Height(); }

Vec2 Text::LayoutToLocal(Vec2 p) const {
  Rect r = rectTransform().rect();
  // Layout y is zero at the top edge and negative below it, hence the plus: with xMin -50 and yMax
  // 20, the point (10, -30) maps to (-40, -10).
  return Vec2(r.xMin + p.x, r.yMax() + p.y);
}

void Text::Populate(DrawList& list, const DrawState& state) {
  if (text.empty()) return;
  const TextLayout& layout = Layout();
  const Font& f = GetFont();
  FontAtlas& atlas = gameObject().GetScene().GetEngine().Service<FontLibrary>().Atlas();
  RectTransform& rt = rectTransform();
  float scale = PixelScale();
  if (scale <= 0) return;
  float exact = fontSize * scale;
  int pixelSize = AtlasPixelSize(exact);
  // Corrects from the rasterized size to the wanted one: an exact size of 30.6 uses 32-pixel
  // glyphs, so k is about 0.956.
  float k = exact / static_cast<float>(pixelSize);
  Vec2 origin = rt.LocalPointToScreenPoint(LayoutToLocal(Vec2(0.0f)));

  // Fetch every glyph first: the atlas may grow while doing so.
  struct Placed {
    FontAtlas::Glyph atlasGlyph;
    Vec2 pen;
  };
  std::vector<Placed> placed;
  placed.reserve(layout.Glyphs().size());
  for (const auto& g : layout.Glyphs()) {
    if (g.codepoint == U' ' || g.codepoint == U'\t') continue;
    FontAtlas::Glyph ag = atlas.Get(f, g.codepoint, pixelSize);
    if (ag.width == 0 || ag.height == 0) continue;
    placed.push_back({ag, origin + Vec2(g.x, g.baseline) * scale});
  }

  DrawList::TextRun run;
  run.text = text;
  run.rect = rt.ScreenRect();
  run.color = DrawColor(color, state);
  run.pixelSize = exact;
  run.firstQuad = list.quads.size();

  auto emit = [&](Vec2 offset, Vec4 colour) {
    if (colour.a <= 0) return;
    for (const auto& p : placed) {
      const auto& ag = p.atlasGlyph;
      DrawList::Quad q;
      q.texture = DrawList::FONT_ATLAS;
      q.color = colour;
      // Screen y grows upwards while yOffset counts downwards from the baseline: with k at 1, a
      // yOffset of -20 puts the glyph's top 20 above the pen. The rect starts at its lower edge,
      // hence top - height.
      float top = p.pen.y - static_cast<float>(ag.yOffset) * k;
      float height = static_cast<float>(ag.height) * k;
      q.rect = Rect{p.pen.x + static_cast<float>(ag.xOffset) * k + offset.x,
                    top - height + offset.y, static_cast<float>(ag.width) * k, height};
      // Atlas pixels for now; the draw list builder normalizes them once the
      // atlas has its final size for the frame.
      q.uv = Vec4(ag.x, ag.y, ag.x + ag.width, ag.y + ag.height);
      Push(list, state, q);
    }
  };
  if (shadowOffset != Vec2(0.0f)) emit(shadowOffset * scale, DrawColor(shadowColor, state));
  if (outlineWidth > 0) {
    float d = outlineWidth * scale;
    Vec4 c = DrawColor(outlineColor, state);
    // The outline is four copies of the text shifted diagonally, so it costs four quads per glyph.
    for (Vec2 dir : {Vec2(d, d), Vec2(-d, d), Vec2(d, -d), Vec2(-d, -d)}) emit(dir, c);
  }
  emit(Vec2(0.0f), run.color);
  // Counted after all passes, so the run covers the shadow and outline quads too.
  run.quadCount = list.quads.size() - run.firstQuad;
  list.texts.push_back(std::move(run));
}

}  // namespace engine::ui
