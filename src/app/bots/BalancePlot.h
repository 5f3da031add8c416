#pragma once
// The balance report's picture: the first-try win rate of every level, one
// line per bot (greedy in blue, skilled in green), over the target bands
// (each level's greedy band in its slot: usual light green, hard light
// orange), each rate with its
// 95 % interval as a pale bar. Hard levels stand
// on a pink column and their greedy point is drawn as a larger square; the
// levels are numbered every fifth, the rates every 25 per cent.
#include <string>
#include <vector>

#include "app/bots/BalanceReport.h"
#include "platform/render/RgbaImage.h"

class BalancePlot {
 public:
  static constexpr int WIDTH = 1200;
  static constexpr int HEIGHT = 520;

  static engine::RgbaImage Draw(const std::vector<BalanceReport::Table>& tables);
  // Draws and writes the PNG; false when it cannot be written.
  static bool Write(const std::string& path, const std::vector<BalanceReport::Table>& tables);
};
