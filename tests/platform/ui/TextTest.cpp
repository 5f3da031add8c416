// Fonts, text measuring and layout, the glyph atlas, labels in the draw
// list, and UTF-8.
#include <cmath>
#include <string>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/Utf8Codec.h"

namespace uitest {
namespace {

class TextTest : public UiTest {
 protected:
  FontLibrary& fonts() { return engine_.Service<FontLibrary>(); }
  const Font& font() { return fonts().Default(); }
  TextLayout Lay(const std::string& text, Vec2 box, bool wrap = true,
                 TextAnchor alignment = TextAnchor::UpperLeft) {
    TextLayout::Settings s;
    s.fontSize = 40;
    s.box = box;
    s.wrap = wrap;
    s.alignment = alignment;
    return TextLayout::Build(font(), text, s);
  }
};

TEST_F(TextTest, WidthsScaleWithTheSizeAndPairsAreKerned) {
  ASSERT_TRUE(font().IsValid()) << "DejaVu Sans is expected in " << FontLibrary::DEFAULT_DIRECTORY;
  std::u32string word = U"Castle";
  EXPECT_NEAR(font().MeasureWidth(word, 40), 2 * font().MeasureWidth(word, 20), 1e-3f);
  EXPECT_GT(font().MeasureWidth(word, 20), 0);
  // "AV" sits tighter than an A and a V apart.
  float apart = font().Advance(U'A', 40) + font().Advance(U'V', 40);
  EXPECT_LT(font().MeasureWidth(U"AV", 40), apart - 1);
  EXPECT_GT(font().Ascent(40), 0);
  EXPECT_LT(font().Descent(40), 0);
  EXPECT_NEAR(font().LineHeight(40), font().Ascent(40) - font().Descent(40) + font().LineGap(40),
              1e-4f);
  // Bold is its own, wider face.
  EXPECT_NE(&fonts().Default(true), &font());
  EXPECT_GT(fonts().Default(true).MeasureWidth(word, 40), font().MeasureWidth(word, 40));
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtTheBoxWidth) {
  struct Case {
    const char* name;
    const char* text;
    float width;
    bool wrap;
    int lines;  // 0: wrapped into several, as full as they can be
  };
  const Case cases[] = {
      {"fits", "Level 12", 1000, true, 1},
      {"wraps at spaces", "the quick brown fox jumps over the lazy dog", 300, true, 0},
      {"no wrapping", "the quick brown fox jumps over the lazy dog", 300, false, 1},
      {"newlines", "one\n\nthree", 1000, true, 3},
      {"a word longer than the line", "Unbreakablewordhere", 150, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u32string text = DecodeUtf8(c.text);
    TextLayout layout = Lay(c.text, Vec2(c.width, 100), c.wrap);
    const auto& lines = layout.Lines();
    if (c.lines > 0) {
      ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    } else {
      ASSERT_GT(lines.size(), 1u);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& line = lines[i];
      std::u32string lineText = text.substr(line.startIndex, line.endIndex - line.startIndex);
      EXPECT_NEAR(line.width, font().MeasureWidth(lineText, 40), 1e-2f);
      if (!c.wrap) continue;
      EXPECT_LE(line.width, c.width + 1e-3f);
      EXPECT_FALSE(lineText.empty() && c.lines == 0);
      // Greedy: the next line's first word (or character) would not have fit.
      if (c.lines == 0 && i + 1 < lines.size()) {
        std::u32string next = text.substr(lines[i + 1].startIndex);
        size_t cut = next.find(U' ');
        std::u32string word =
            text[line.endIndex] == U' ' ? U" " + next.substr(0, cut) : next.substr(0, 1);
        EXPECT_GT(font().MeasureWidth(lineText + word, 40), c.width);
      }
    }
    // Lines go down by the line height.
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_NEAR(lines[i - 1].baseline - lines[i].baseline, layout.LineHeight(), 1e-3f);
    EXPECT_NEAR(layout.Height(),
                font().Ascent(40) - font().Descent(40) +
                    layout.LineHeight() * static_cast<float>(lines.size() - 1),
                1e-3f);
  }
  // Every character but the break characters keeps its place in the text.
  TextLayout wrapped = Lay("ab cd", Vec2(60, 100));
  ASSERT_EQ(wrapped.Lines().size(), 2u);
  EXPECT_EQ(wrapped.Lines()[1].startIndex, 3);
  EXPECT_EQ(wrapped.Glyphs().back().index, 4);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheBox) {
  const Vec2 box(400, 200);
  const float width = font().MeasureWidth(U"Hi", 40);
  const float height = font().Ascent(40) - font().Descent(40);
  struct Case {
    TextAnchor anchor;
    float x;    // left edge of the line
    float top;  // top of the block (0 at the box top, negative downwards)
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::MiddleCenter, (400 - width) / 2, -(200 - height) / 2},
      {TextAnchor::LowerRight, 400 - width, -(200 - height)},
      {TextAnchor::UpperCenter, (400 - width) / 2, 0},
      {TextAnchor::MiddleLeft, 0, -(200 - height) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextLayout layout = Lay("Hi", box, true, c.anchor);
    ASSERT_EQ(layout.Lines().size(), 1u);
    EXPECT_NEAR(layout.Lines()[0].x, c.x, 1e-3f);
    EXPECT_NEAR(layout.Lines()[0].baseline, c.top - font().Ascent(40), 1e-3f);
    // The caret runs from the line's left edge to its right edge.
    EXPECT_NEAR(layout.CaretPosition(0).x, c.x, 1e-3f);
    EXPECT_NEAR(layout.CaretPosition(2).x, c.x + width, 1e-3f);
    EXPECT_EQ(layout.IndexAt(Vec2(c.x + width * 0.9f, c.top - 10)), 2);
    EXPECT_EQ(layout.IndexAt(Vec2(c.x - 50, c.top - 10)), 0);
  }
}

TEST_F(TextTest, AMissingFontIsReportedOnceAndStandsInWithTheDefault) {
  fonts().SetDirectory("/nonexistent/fonts");
  // The default was not loaded yet either: everything falls back to a font
  // without shapes that still measures.
  Font& missing = fonts().Get("Comic");
  EXPECT_FALSE(missing.IsValid());
  EXPECT_GT(missing.MeasureWidth(U"abc", 40), 0);
  EXPECT_EQ(&fonts().Get("Comic"), &missing);
  size_t reported = problems_.size();
  EXPECT_GE(reported, 1u);
  EXPECT_NE(problems_[0].find("/nonexistent/fonts/Comic.ttf"), std::string::npos);

  // A font registered by path loads; a missing bold face uses the regular one.
  fonts().Register("Sans", std::string(FontLibrary::DEFAULT_DIRECTORY) + "/DejaVuSans.ttf");
  EXPECT_TRUE(fonts().Get("Sans").IsValid());
  EXPECT_EQ(&fonts().Get("Sans", true), &fonts().Get("Sans"));
  EXPECT_EQ(&fonts().Get("Sans", true), &fonts().Get("Sans", true));

  // A label in a missing font still draws nothing wrong and logs nothing more.
  RectTransform* rt = MakeRect("Label", nullptr, Vec2(0.0f), Vec2(300, 60));
  auto* label = rt->gameObject().AddComponent<Text>();
  label->font = "Comic";
  label->text = "Hello";
  DrawList list = ui().BuildDrawList();
  ASSERT_EQ(list.texts.size(), 1u);
  EXPECT_EQ(list.texts[0].quadCount, 0u);
  EXPECT_GT(label->PreferredWidth(), 0);
  size_t afterDraw = problems_.size();
  ui().BuildDrawList();
  EXPECT_EQ(problems_.size(), afterDraw);
}

TEST_F(TextTest, TheAtlasKeepsEachGlyphOnceAndGrowsWithoutLosingThem) {
  FontAtlas& atlas = fonts().Atlas();
  FontAtlas::Glyph a = atlas.Get(font(), U'A', 32);
  ASSERT_GT(a.width, 0);
  ASSERT_GT(a.height, 0);
  EXPECT_LT(a.yOffset, 0);  // its top is above the baseline
  int count = atlas.GlyphCount();
  auto version = atlas.Version();
  FontAtlas::Glyph again = atlas.Get(font(), U'A', 32);
  EXPECT_EQ(again.x, a.x);
  EXPECT_EQ(atlas.GlyphCount(), count);
  EXPECT_EQ(atlas.Version(), version);
  EXPECT_EQ(atlas.Get(font(), U' ', 32).width, 0);  // blanks take no room

  auto pixelsOf = [&atlas](const FontAtlas::Glyph& g) {
    std::string out;
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col)
        out += static_cast<char>(
            atlas.Pixels()[static_cast<size_t>(g.y + row) * atlas.Width() + g.x + col]);
    return out;
  };
  std::string before = pixelsOf(a);
  EXPECT_NE(before.find_first_not_of('\0'), std::string::npos);
  // Large glyphs until the atlas must grow: the first glyph stays as it was.
  int width = atlas.Width(), height = atlas.Height();
  for (char32_t c = U'B'; c <= U'Z' && atlas.Width() * atlas.Height() == width * height; ++c)
    atlas.Get(font(), c, 200);
  EXPECT_GT(atlas.Width() * atlas.Height(), width * height);
  EXPECT_EQ(pixelsOf(atlas.Get(font(), U'A', 32)), before);
  EXPECT_EQ(atlas.ClearCount(), 0u);
}

// At its largest the atlas starts over instead of growing; a frame whose
// glyphs made it start over is built again, so no quad shows a cleared place.
TEST_F(TextTest, AFullAtlasStartsOverAndTheFrameIsBuiltAgain) {
  static_assert(FontAtlas::MAX_SIZE == 1024, "the letters are sized for the largest atlas");
  FontAtlas& atlas = fonts().Atlas();
  const std::u32string letters = U"ABCDEFGHIJKLMNOPQRST";
  // Half the largest atlas: the title below starts in what is left, and the
  // atlas starts over partway through it.
  for (char32_t c : letters.substr(0, 12)) atlas.Get(font(), c, 184);
  ASSERT_EQ(atlas.ClearCount(), 0u);
  EXPECT_LE(atlas.Width(), FontAtlas::MAX_SIZE);
  EXPECT_LE(atlas.Height(), FontAtlas::MAX_SIZE);

  Frames(1);
  RectTransform* rt = MakeRect("Title", nullptr, Vec2(0.0f), Vec2(1000, 400));
  auto* title = rt->gameObject().AddComponent<Text>();
  title->text = "ABCDEFGHIJKLMNOPQRST";
  title->fontSize = 200;
  const DrawList list = ui().BuildDrawList();
  EXPECT_EQ(atlas.ClearCount(), 1u);
  EXPECT_EQ(atlas.Width(), FontAtlas::MAX_SIZE);
  EXPECT_EQ(atlas.Height(), FontAtlas::MAX_SIZE);
  ASSERT_EQ(list.texts.size(), 1u);
  ASSERT_EQ(list.texts[0].quadCount, letters.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    const DrawList::Quad& q = list.quads[list.texts[0].firstQuad + i];
    // The quad's place in the atlas holds its own letter as the font draws it.
    const Font::Bitmap own = font().Rasterize(letters[i], 200);
    const int x0 = static_cast<int>(std::lround(q.uv.x * atlas.Width()));
    const int y0 = static_cast<int>(std::lround(q.uv.y * atlas.Height()));
    std::vector<unsigned char> shown;
    for (int y = y0; y < y0 + own.height; ++y)
      for (int x = x0; x < x0 + own.width; ++x)
        shown.push_back(atlas.Pixels()[static_cast<size_t>(y) * atlas.Width() + x]);
    EXPECT_TRUE(shown == own.pixels) << "letter " << i;
  }
}

TEST_F(TextTest, ALabelDrawsItsGlyphsWithOutlineAndShadowCopies) {
  auto* scaler = canvas_->gameObject().AddComponent<CanvasScaler>();
  scaler->scaleFactor = 2;  // glyphs are drawn at twice the font size
  Frames(1);
  RectTransform* rt =
      MakeRect("Label", nullptr, Vec2(0.0f), Vec2(300, 60));  // (200..800, 940..1060)
  auto* label = rt->gameObject().AddComponent<Text>();
  label->text = "Hi there";
  label->fontSize = 30;
  label->color = Vec4(1, 0, 0, 1);
  label->alignment = TextAnchor::MiddleLeft;

  DrawList plain = ui().BuildDrawList();
  ASSERT_EQ(plain.texts.size(), 1u);
  const DrawList::TextRun& run = plain.texts[0];
  EXPECT_EQ(run.text, "Hi there");
  EXPECT_EQ(run.quadCount, 7u);  // the space draws nothing
  EXPECT_NEAR(run.pixelSize, 60, 1e-3f);
  ASSERT_NE(plain.atlas, nullptr);
  for (size_t i = run.firstQuad; i < run.firstQuad + run.quadCount; ++i) {
    const auto& q = plain.quads[i];
    EXPECT_EQ(q.texture, DrawList::FONT_ATLAS);
    EXPECT_EQ(q.color, Vec4(1, 0, 0, 1));
    // Normalized atlas coordinates, top-left to bottom-right.
    EXPECT_GE(q.uv.x, 0);
    EXPECT_LT(q.uv.x, q.uv.z);
    EXPECT_LT(q.uv.y, q.uv.w);
    EXPECT_LE(q.uv.w, 1);
    // Inside the label's height, starting at its left edge.
    EXPECT_GE(q.rect.xMin, 200 - 1);
    EXPECT_GE(q.rect.yMin, 940);
    EXPECT_LE(q.rect.yMax(), 1060);
  }
  // The "H" is as tall on screen as its atlas region, scaled to 60 pixels.
  const auto& h = plain.quads[run.firstQuad];
  EXPECT_NEAR(h.rect.height, (h.uv.w - h.uv.y) * plain.atlas->Height(), 1.0f);

  label->outlineWidth = 1;
  label->shadowOffset = Vec2(2, -2);
  DrawList styled = ui().BuildDrawList();
  ASSERT_EQ(styled.texts.size(), 1u);
  EXPECT_EQ(styled.texts[0].quadCount, 7u * 6);
  // The shadow first, the outline next, the text itself last.
  const auto& shadow = styled.quads[0];
  EXPECT_NEAR(shadow.rect.xMin - h.rect.xMin, 4, 1e-3f);
  EXPECT_EQ(styled.quads.back().color, Vec4(1, 0, 0, 1));
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string codepoints;
  };
  const Case cases[] = {
      {"ascii", "Level 3", U"Level 3"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\xB0",
       U"\u00E9\u20AC\U0001F3F0"},
      {"stray continuation byte",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"cut off at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::ui::DecodeUtf8(c.bytes), c.codepoints);
  }
  std::u32string round = U"Burg \u00E9\U0001F3F0";
  EXPECT_EQ(engine::ui::DecodeUtf8(engine::ui::EncodeUtf8(round)), round);
}

}  // namespace
}  // namespace uitest
