/*
 * Stores a barricade's points and slides it to the matching height; 1 point left gives height -2.
 */
#include "grid/Barricade.h"

#include "platform/tween/Tweens.h"

namespace {
constexpr float kSinkDuration = 0.1f;
constexpr int32_t kFullHP = 3;  // stands at ground level
}  // namespace

void Barricade::SetHP(int32_t value) {
  hp = value;
  engine::Tweens::MoveY(transform(), static_cast<float>(hp - kFullHP), kSinkDuration)
      .SetEase(engine::Ease::Linear);
}
