#pragma once
// Advances every enabled animator and animation player once per frame, after
// the routines. One per engine: Engine::Service<AnimationSystem>().
#include <vector>

#include "platform/scene/Object.h"

namespace engine {

class Animator;
class AnimationPlayer;
class Engine;

class AnimationSystem {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(AnimationPlayer& player);
  void Remove(AnimationPlayer& player);
  void Step();

 private:
  Engine& engine_;
  int systemId_ = 0;
  std::vector<Weak<Animator>> animators_;
  std::vector<Weak<AnimationPlayer>> players_;
};

}  // namespace engine
