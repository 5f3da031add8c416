#pragma once
// One tap's elimination on a RulesBoard, in the steps the grid plays with its
// arrows and explosions: the tapped cluster falls (its modifiers are primed,
// vikings lose their helmets) and the previous turn's freeze ends; then each
// chain step sets off the primed fire, then lightning, then ice, and primes
// the modifiers they reach, until none is left. Each part reports what it did
// so that the grid can show it; nothing here waits or draws.
#include <cstdint>
#include <vector>

#include "grid/RulesBoard.h"

class Elimination {
 public:
  // An enemy reached by a removal: gone, or a viking that loses its helmet.
  struct Hit {
    int cell;
    bool helmet;
  };
  // An ice enemy going off and the cells of its column it freezes.
  struct Freeze {
    int ice;
    std::vector<int> frozen;
  };
  struct Opening {
    std::vector<Hit> hits;
    std::vector<int> thawed;  // the cells the previous turn froze, in grid order
  };
  struct Step {
    std::vector<int> fires;  // the fire enemies that go off, in order
    std::vector<Hit> burnt;  // then what they take
    std::vector<int> lightnings;
    std::vector<Hit> struck;
    std::vector<Freeze> freezes;
  };

  // The board must outlive the elimination; a caller may refill it between
  // parts (the grid does, from its cells) as long as the cells stay the same.
  Elimination(RulesBoard& board, int tapped);

  // A lone regular or viking enemy (or no enemy) is refused: nothing happens.
  bool IsRefused() const { return refused; }
  // The tapped cluster in fill order, before Open takes it.
  const std::vector<int>& Cluster() const { return cluster; }
  // Takes the tapped cluster. Once, before any step.
  Opening Open();
  // Whether a primed modifier waits for the next step.
  bool IsChaining() const { return !fire.empty() || !lightning.empty() || !ice.empty(); }
  Step NextStep();
  // Plays the whole elimination at once; nothing for a refused tap.
  void Run();

  int32_t Defeated() const { return defeated; }  // the combo: enemies reached, vikings excluded
  int32_t Helmets() const { return helmets; }
  int32_t ChainSteps() const { return steps; }

 private:
  // The parts, reporting into `report` unless it is null (Run needs no report).
  void Open(Opening* report);
  void NextStep(Step* report);
  // Counts and clears `taken`: modifiers are primed, the rest removed.
  void Take(std::vector<int>& taken, std::vector<Hit>* hits);

  RulesBoard& board;
  bool refused = true;
  bool opened = false;
  std::vector<int> cluster, fire, lightning, ice;
  int32_t defeated = 0;
  int32_t helmets = 0;
  int32_t steps = 0;
};
