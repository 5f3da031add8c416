#pragma once
// The second tutorial as the level object sees it: a component on the level's
// object that takes the two templates it shows and is switched off while the
// player is not due for it. The tutorial itself is the input's
// (input/SecondTutorial); the level knows only this much of it.
#include <string>

#include "platform/scene/Component.h"

class LevelTutorial : public engine::Component {
 public:
  virtual void Inject(std::string bckgdPrefab, std::string handPrefab) = 0;
};
