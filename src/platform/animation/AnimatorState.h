#pragma once
// One state of an animation controller, as authored data: a named clip with a
// length, looping or played once, and the integer parameter value that
// selects it (for example "Speed" = 2 enters "Run").
#include <string>

namespace engine {

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of the clip at speed 1
  bool loop = true;
  // When set, the controller enters this state whenever `parameter` equals
  // `value` (checked when the parameter is set and every frame).
  std::string parameter;
  int value = 0;
  // A one-shot state moves on to this state when it ends (empty: it holds its
  // last pose).
  std::string next;
};

}  // namespace engine
