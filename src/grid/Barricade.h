#pragma once
// A barricade on a grid cell: it stops the march and sinks one unit per
// point lost (3 points stand at ground level).
#include <cstdint>

#include "platform/scene/Component.h"
#include "types/TemplateFactory.h"

class Barricade : public engine::Component {
 public:
  // Creates a barricade from a template at a position and rotation under a parent.
  class Factory : public TemplateFactory<Barricade> {
   public:
    using TemplateFactory<Barricade>::TemplateFactory;
  };

  // Set on the template; not read by the game.
  engine::Transform* model = nullptr;

  int32_t HP() const { return hp; }
  // Stores the value and sinks the barricade to height hp - 3 over 0.1 s.
  void SetHP(int32_t value);

 private:
  int32_t hp = 3;
};
