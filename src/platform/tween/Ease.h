#pragma once
// Easing curves for tweens: each maps progress t in [0, 1] to an eased value
// that starts at 0 and ends at 1 (Back and Elastic overshoot in between).
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value of `t` (clamped to [0, 1]) on `ease`.
float EaseValue(Ease ease, float t);
// Name of the curve as written above ("InOutBack"); "Unknown" for other values.
const char* EaseName(Ease ease);

}  // namespace engine
