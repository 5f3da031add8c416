/*
 * Draws the bots' win rates as a chart, levels from left to right and percent upwards, with target
 * bands, intervals and a legend, and saves it as a PNG. Canvas turns lines, dots and text into
 * filled rectangles on the image. What is drawn later lies over what came before, so the order of
 * the steps in Draw is the stacking order. The first table sets the slots and level numbers; the
 * others are placed by row position and so need the same levels in the same order.
 */
#include "app/bots/BalancePlot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

using engine::Vec4;

const Vec4 WHITE(1, 1, 1, 1);
const Vec4 INK(0.15f, 0.15f, 0.18f, 1);
const Vec4 GRID_LINE(0.85f, 0.85f, 0.87f, 1);
const Vec4 USUAL_BAND(0.86f, 0.95f, 0.86f, 1);
const Vec4 HARD_BAND(1.0f, 0.91f, 0.80f, 1);
const Vec4 HARD_COLUMN(0.98f, 0.84f, 0.88f, 1);
const Vec4 GREEDY(0.16f, 0.38f, 0.80f, 1);
const Vec4 SKILLED(0.15f, 0.62f, 0.25f, 1);

// Margins in pixels around the plot area; the left one holds the percent labels, the top one the
// legend.
constexpr int LEFT = 70, RIGHT = 20, TOP = 50, BOTTOM = 50;

// A 3 x 5 pixel font for the labels: each glyph is five rows of three bits.
const std::map<char, std::array<uint8_t, 5>>& Glyphs() {
  static const std::map<char, std::array<uint8_t, 5>> glyphs = {
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
      {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
      {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
      {'9', {7, 5, 7, 1, 7}}, {'%', {5, 1, 2, 4, 5}}, {'-', {0, 0, 7, 0, 0}},
      {' ', {0, 0, 0, 0, 0}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
      {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
      {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}},
      {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
      {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
      {'P', {7, 5, 7, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}},
      {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
      {'W', {5, 5, 7, 7, 5}}, {'Y', {5, 5, 2, 2, 2}},
  };
  return glyphs;
}

class Canvas {
 public:
  explicit Canvas(engine::RgbaImage& image) : img(image) {}

  // The right and lower bounds are left out: x from 0 to 3 paints columns 0, 1 and 2. Clipping to
  // the image here lets the callers pass points outside it.
  void Fill(int x0, int y0, int x1, int y1, Vec4 colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, img.Height()); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, img.Width()); ++x) img.Set(x, y, colour);
  }
  void Dot(int x, int y, int radius, Vec4 colour) {
    // Radius 3 gives a square 7 pixels wide.
    Fill(x - radius, y - radius, x + radius + 1, y + radius + 1, colour);
  }
  // A line a few pixels thick, stepped pixel by pixel.
  void Line(int x0, int y0, int x1, int y1, int thickness, Vec4 colour) {
    // One step per pixel along the longer side leaves no gaps: (0, 0) to (10, 4) takes 10 steps
    // and passes (5, 2) at the fifth.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      // Both ends on the same pixel make steps zero; the line is then a single block and nothing
      // is divided by zero.
      const float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
      const int x = x0 + static_cast<int>(std::lround(t * static_cast<float>(x1 - x0)));
      const int y = y0 + static_cast<int>(std::lround(t * static_cast<float>(y1 - y0)));
      Fill(x - thickness / 2, y - thickness / 2, x - thickness / 2 + thickness,
           y - thickness / 2 + thickness, colour);
    }
  }
  // Upper-case text with its top-left corner at (x, y), `scale` pixels per font pixel.
  void Text(int x, int y, const std::string& text, int scale, Vec4 colour) {
    for (char ch : text) {
      auto glyph = Glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
      // The mask 4 >> col runs 4, 2, 1, so the highest bit is the left column. A character missing
      // from the font, such as Q, draws nothing but still takes its width.
      if (glyph != Glyphs().end())
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (glyph->second[static_cast<size_t>(row)] & (4 >> col))
              Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale,
                   colour);
      x += 4 * scale;
    }
  }
  static int TextWidth(const std::string& text, int scale) {
    // The gap after the last character is not counted: 3 characters at scale 2 measure 3 * 4 * 2 -
    // 2 = 22.
    return static_cast<int>(text.size()) * 4 * scale - scale;
  }

 private:
  engine::RgbaImage& img;
};

}  // namespace

engine::RgbaImage BalancePlot::Draw(const std::vector<BalanceReport::Table>& tables) {
  engine::RgbaImage image(WIDTH, HEIGHT);
  Canvas canvas(image);
  canvas.Fill(0, 0, WIDTH, HEIGHT, WHITE);

  const std::vector<BalanceReport::Row> none;
  const std::vector<BalanceReport::Row>& levels = tables.empty() ? none : tables.front().rows;
  // At least one, so an empty report still draws its frame and the slot width never divides by
  // zero.
  const int count = std::max<int>(static_cast<int>(levels.size()), 1);
  const int plotW = WIDTH - LEFT - RIGHT, plotH = HEIGHT - TOP - BOTTOM;
  const float slot = static_cast<float>(plotW) / static_cast<float>(count);
  // The centre of a slot: with slots 20 pixels wide, level 0 lands on 70 + 10 = 80 and level 1 on
  // 100.
  auto xOf = [&](int i) {
    return LEFT + static_cast<int>(std::lround((static_cast<float>(i) + 0.5f) * slot));
  };
  // Pixels run downwards, so 100 % lies at TOP and 0 % at TOP + plotH.
  auto yOf = [&](double percent) {
    return TOP + static_cast<int>(std::lround((100.0 - percent) / 100.0 * plotH));
  };

  // The hard levels' columns, then each level's greedy band in its slot (the
  // bands follow the curve's trend lines), then the grid lines.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i].hard) continue;
    const int x = xOf(static_cast<int>(i));
    const int half = std::max(2, static_cast<int>(slot * 0.4f));
    canvas.Fill(x - half, TOP, x + half + 1, TOP + plotH, HARD_COLUMN);
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto [low, high] = BalanceReport::Target(AutoPlayer::Skill::Greedy, levels[i]);
    // Both edges are rounded from multiples of the slot, so one band ends exactly where the next
    // begins, without gap or overlap.
    const int x0 = LEFT + static_cast<int>(std::lround(static_cast<float>(i) * slot));
    const int x1 = LEFT + static_cast<int>(std::lround(static_cast<float>(i + 1) * slot));
    // The high rate has the smaller y and comes first; the extra row keeps a band visible when
    // both limits coincide.
    canvas.Fill(x0, yOf(high), x1, yOf(low) + 1, levels[i].hard ? HARD_BAND : USUAL_BAND);
  }
  for (int percent = 0; percent <= 100; percent += 25) {
    const int y = yOf(percent);
    canvas.Fill(LEFT, y, LEFT + plotW, y + 1, GRID_LINE);
    const std::string label = std::to_string(percent) + "%";
    // Right-aligned to end 10 pixels before LEFT; five rows at scale 2 are 10 pixels tall, so y -
    // 5 centres the label on its line.
    canvas.Text(LEFT - 10 - Canvas::TextWidth(label, 2), y - 5, label, 2, INK);
  }
  canvas.Fill(LEFT - 1, TOP, LEFT, TOP + plotH + 1, INK);
  canvas.Fill(LEFT - 1, TOP + plotH, LEFT + plotW, TOP + plotH + 1, INK);
  for (size_t i = 0; i < levels.size(); ++i) {
    const int number = levels[i].index + 1;
    const int x = xOf(static_cast<int>(i));
    canvas.Fill(x, TOP + plotH, x + 1, TOP + plotH + 5, INK);
    // The first level is labelled whatever its number, then multiples of five: 1, 5, 10.
    if (number % 5 == 0 || i == 0) {
      const std::string label = std::to_string(number);
      canvas.Text(x - Canvas::TextWidth(label, 2) / 2, TOP + plotH + 10, label, 2, INK);
    }
  }
  canvas.Text(LEFT, HEIGHT - 18, "LEVEL", 2, INK);

  // The curves: skilled under greedy, so the casual player's line stays on top.
  std::vector<const BalanceReport::Table*> order;
  for (const auto& t : tables)
    if (t.bot == AutoPlayer::Skill::Skilled) order.push_back(&t);
  for (const auto& t : tables)
    if (t.bot != AutoPlayer::Skill::Skilled) order.push_back(&t);
  // The intervals of all tables are drawn before any line, so no bar covers another table's curve.
  for (const BalanceReport::Table* table : order) {
    const Vec4 colour = table->bot == AutoPlayer::Skill::Skilled ? SKILLED : GREEDY;
    const auto& rows = table->rows;
    // Each rate's 95 % interval as a bar with caps, under the line and its dots.
    const Vec4 pale = colour * 0.45f + Vec4(0.55f, 0.55f, 0.55f, 0.55f);
    const int cap = std::max(2, std::min(5, static_cast<int>(slot * 0.3f)));
    for (size_t i = 0; i < rows.size(); ++i) {
      const WinRateInterval interval = rows[i].Interval();
      const int x = xOf(static_cast<int>(i));
      const int top = yOf(interval.High()), bottom = yOf(interval.Low());
      canvas.Fill(x, top, x + 1, bottom + 1, pale);
      canvas.Fill(x - cap, top, x + cap + 1, top + 1, pale);
      canvas.Fill(x - cap, bottom, x + cap + 1, bottom + 1, pale);
    }
  }
  for (const BalanceReport::Table* table : order) {
    const Vec4 colour = table->bot == AutoPlayer::Skill::Skilled ? SKILLED : GREEDY;
    const auto& rows = table->rows;
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty table.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
      canvas.Line(xOf(static_cast<int>(i)), yOf(rows[i].WinPercent()), xOf(static_cast<int>(i + 1)),
                  yOf(rows[i + 1].WinPercent()), 2, colour);
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool big = rows[i].hard && table->bot == AutoPlayer::Skill::Greedy;
      canvas.Dot(xOf(static_cast<int>(i)), yOf(rows[i].WinPercent()), big ? 6 : 3, colour);
    }
  }

  // Legend along the top.
  int x = LEFT;
  // Moves x on past its own entry, so the order of calls is the order on the image: GREEDY takes
  // 20 + 69 + 30 = 119 pixels.
  auto key = [&](Vec4 colour, const std::string& text) {
    canvas.Fill(x, 18, x + 14, 32, colour);
    canvas.Text(x + 20, 15, text, 3, INK);
    x += 20 + Canvas::TextWidth(text, 3) + 30;
  };
  canvas.Text(x, 15, "FIRST-TRY WIN %", 3, INK);
  x += Canvas::TextWidth("FIRST-TRY WIN %", 3) + 40;
  for (const auto& t : tables)
    key(t.bot == AutoPlayer::Skill::Skilled ? SKILLED : GREEDY,
        t.bot == AutoPlayer::Skill::Skilled ? "SKILLED" : "GREEDY");
  key(HARD_COLUMN, "HARD LEVEL");
  key(USUAL_BAND, "USUAL TARGET");
  key(HARD_BAND, "HARD TARGET");
  return image;
}

bool BalancePlot::Write(const std::string& path, const std::vector<BalanceReport::Table>& tables) {
  return Draw(tables).WritePng(path);
}
