/*
 * Works out on a RulesBoard what one tap does, as plain data that a caller can show. The
 * constructor floods the tapped cluster and settles refusal; Open takes that cluster and primes
 * its modifiers. NextStep then sets off the primed fire, lightning and ice, and what fire and
 * lightning take can prime more, so the chain ends once all three lists are empty.
 */
#include "grid/Elimination.h"

#include <utility>

#include "grid/TurnRules.h"

Elimination::Elimination(RulesBoard& b, int tapped) : board(b) {
  // refused starts as true, so a tap outside the board or on an empty cell stays refused.
  if (tapped < 0 || tapped >= board.Size() || !board[tapped].enemy) return;
  cluster = TurnRules::Cluster(board, tapped);
  // As TurnRules::IsLone, on the cluster at hand.
  refused = !TurnRules::IsModifier(board[tapped].type) && cluster.size() <= 1;
}

void Elimination::Take(std::vector<int>& taken, std::vector<Hit>* hits) {
  defeated += TurnRules::CountDefeated(board, taken);
  TurnRules::SplitModifiers(board, taken, fire, lightning, ice);
  if (hits) hits->reserve(taken.size());
  for (int cell : taken) {
    if (!board[cell].enemy) continue;
    const bool helmet = TurnRules::LosesHelmet(board, cell);
    if (helmet) ++helmets;
    TurnRules::Remove(board, cell);
    if (hits) hits->push_back({cell, helmet});
  }
  // Open passes the cluster member itself, so Cluster() is empty afterwards.
  taken.clear();
}

Elimination::Opening Elimination::Open() {
  Opening opening;
  Open(&opening);
  return opening;
}

void Elimination::Open(Opening* report) {
  if (refused || opened) return;
  opened = true;
  // From here on the cluster's list holds what each part takes.
  Take(cluster, report ? &report->hits : nullptr);
  // The previous turn's freeze lasts until this turn's arrows land.
  for (int i = 0; i < board.Size(); ++i) {
    if (!board[i].frozen) continue;
    board[i].frozen = false;
    if (report) report->thawed.push_back(i);
  }
}

Elimination::Step Elimination::NextStep() {
  Step step;
  NextStep(&step);
  return step;
}

void Elimination::NextStep(Step* report) {
  if (!IsChaining()) return;
  ++steps;
  std::vector<int>& taken = cluster;

  // Swapped for an empty list first, so fire that this part primes waits for the next step.
  const std::vector<int> fires = std::exchange(fire, {});
  for (int f : fires) {
    if (!board[f].enemy) continue;
    TurnRules::FireCluster(board, f, taken);
    // With the flag cleared, Take reports no hit for this cell and a second entry for it is
    // skipped.
    board[f].enemy = false;
    if (report) report->fires.push_back(f);
  }
  Take(taken, report ? &report->burnt : nullptr);

  // Lightning primed by the fire above goes off in this step too.
  const std::vector<int> lightnings = std::exchange(lightning, {});
  for (int l : lightnings) {
    if (!board[l].enemy) continue;
    TurnRules::LightningCluster(board, l, board[l].color, taken);
    board[l].enemy = false;
    if (report) report->lightnings.push_back(l);
  }
  Take(taken, report ? &report->struck : nullptr);

  const std::vector<int> ices = std::exchange(ice, {});
  for (int i : ices) {
    if (!board[i].enemy) continue;
    // Ice takes nobody, so its column bypasses Take and defeated stays as it is.
    TurnRules::IceColumn(board, i, taken);
    for (int cell : taken) board[cell].frozen = true;
    board[i].enemy = false;
    if (report) report->freezes.push_back({i, taken});
    taken.clear();
  }
}

void Elimination::Run() {
  Open(nullptr);
  while (IsChaining()) NextStep(nullptr);
}
