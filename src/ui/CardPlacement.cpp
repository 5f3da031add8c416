/*
 * Searches by brute force over a small set of candidate spots. Find walks the scales from 1
 * downward and, at each scale, the shapes in their given order. For each pair it crosses the x and
 * y starts from Starts, rejects cards that Inside or Overlaps rules out, and keeps the one whose
 * centre is nearest the preferred point. The first pair with a valid spot ends the search.
 */
#include "ui/CardPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vec2;
using engine::ui::Rect;

namespace {

constexpr float SCALE_STEP = 0.05f;
// Rounding slack, in pixels: edges that meet do not overlap.
constexpr float SLACK = 0.01f;

// The gap widens b on every side, and a card exactly gap pixels away passes: with gap 10 and b
// ending at x 50, a card starting at 60 does not overlap.
bool Overlaps(const Rect& a, const Rect& b, float gap) {
  return a.xMin < b.xMax() + gap - SLACK && b.xMin - gap + SLACK < a.xMax() &&
         a.yMin < b.yMax() + gap - SLACK && b.yMin - gap + SLACK < a.yMax();
}

bool Inside(const Rect& card, const Rect& area) {
  return card.xMin >= area.xMin - SLACK && card.yMin >= area.yMin - SLACK &&
         card.xMax() <= area.xMax() + SLACK && card.yMax() <= area.yMax() + SLACK;
}

// The spots worth trying along one axis: against the area's edges, in its
// middle, and against each rectangle to keep clear, on either side of it.
std::vector<float> Starts(float lo, float hi, float length, float gap,
                          const std::vector<std::pair<float, float>>& spans) {
  // For lo 0, hi 100 and length 40 these are 0, 60 and 30. A length greater than the area gives
  // starts outside it, which Inside rejects later.
  std::vector<float> starts = {lo, hi - length, 0.5f * (lo + hi - length)};
  for (const auto& [from, to] : spans) {
    starts.push_back(to + gap);
    starts.push_back(from - gap - length);
  }
  return starts;
}

}  // namespace

std::optional<CardPlacement> CardPlacement::Find(const Rect& area,
                                                 const std::vector<Rect>& keepClear,
                                                 const std::vector<Shape>& shapes, float gap,
                                                 float minScale) {
  std::vector<std::pair<float, float>> xs, ys;
  for (const Rect& r : keepClear) {
    xs.emplace_back(r.xMin, r.xMax());
    ys.emplace_back(r.yMin, r.yMax());
  }
  // From the full size down: the first scale at which anything fits.
  const int steps = static_cast<int>(std::floor((1.0f - minScale) / SCALE_STEP + 1e-4f));
  // A minScale of 0.8 gives 4 steps, so 1, 0.95, 0.9, 0.85 and 0.8 are tried; the small addend
  // above keeps rounding from losing the last one.
  for (int step = 0; step <= steps; ++step) {
    const float scale = 1.0f - SCALE_STEP * static_cast<float>(step);
    for (size_t s = 0; s < shapes.size(); ++s) {
      const Vec2 size = shapes[s].size * scale;
      std::optional<CardPlacement> best;
      float bestDistance = std::numeric_limits<float>::max();
      for (float x : Starts(area.xMin, area.xMax(), size.x, gap, xs))
        for (float y : Starts(area.yMin, area.yMax(), size.y, gap, ys)) {
          const Rect card{x, y, size.x, size.y};
          if (!Inside(card, area)) continue;
          if (std::any_of(keepClear.begin(), keepClear.end(),
                          [&](const Rect& r) { return Overlaps(card, r, gap); }))
            continue;
          const Vec2 d = card.center() - shapes[s].prefer;
          const float distance = d.x * d.x + d.y * d.y;
          // The strict comparison keeps the earlier candidate on a tie.
          if (distance < bestDistance) {
            bestDistance = distance;
            best = CardPlacement{card, scale, s};
          }
        }
      if (best) return best;
    }
  }
  return std::nullopt;
}
