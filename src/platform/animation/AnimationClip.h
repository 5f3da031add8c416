#pragma once
// A named clip of an animation player. The clip's own sampled callback gets
// its time each frame it plays, so a UI piece or a model can pose itself.
#include <functional>
#include <string>

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  // (seconds into the clip, the same over the length in [0, 1]).
  std::function<void(float seconds, float normalized)> sampled;
};

}  // namespace engine
