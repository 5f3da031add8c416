#pragma once
// The tweening library of the engine: tweens of transforms and of any value
// through a getter and a setter, shakes, sequences and delayed callbacks. One
// TweenManager per engine drives them after the routines of every frame.
//
// Transform tweens target the transform; Kill/Complete by target match the
// exact target a tween was made with. Exceptions escaping callbacks are logged
// and the frame goes on.
#include <functional>
#include <type_traits>

#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTarget.h"

namespace engine {

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>;

class Tweens {
 public:
  // World position.
  static Tween Move(Transform& transform, Vec3 end, float duration);
  // World height only.
  static Tween MoveY(Transform& transform, float endY, float duration);
  static Tween LocalMove(Transform& transform, Vec3 end, float duration);
  // World rotation, along the shortest arc.
  static Tween Rotate(Transform& transform, Quat end, float duration);
  static Tween LocalRotate(Transform& transform, Quat end, float duration);
  // Local scale.
  static Tween Scale(Transform& transform, Vec3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);

  // Shakes move the local position (or scale) about its value at the start
  // and end exactly there. `vibrato` is the number of swings per second; each
  // swing turns back from the last one, varied by up to
  // `randomnessDegrees`; with `fadeOut` the amplitude falls off to zero.
  // Linear easing unless told otherwise.
  static Tween ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                             float randomnessDegrees = 90, bool snapping = false,
                             bool fadeOut = true);
  static Tween ShakePosition(Transform& transform, float duration, float strength = 1,
                             int vibrato = 10, float randomnessDegrees = 90, bool snapping = false,
                             bool fadeOut = true);
  static Tween ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                          float randomnessDegrees = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& transform, float duration, float strength = 1,
                          int vibrato = 10, float randomnessDegrees = 90, bool fadeOut = true);

  // Any float, Vec2, Vec3, Vec4 or Quat (slerped) from its value at the start
  // to `end`; the type follows `end`:
  //   Tweens::To(this, [this] { return alpha; }, [this](float a) { SetAlpha(a); }, 1.0f, 0.3f);
  template <class T>
  static Tween To(const TweenTarget& target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    static_assert(kTweenable<T>, "tweens handle float, Vec2, Vec3, Vec4 and Quat");
    return MakeValueTween<T>(target, std::move(getter), std::move(setter), end, duration);
  }

  // Calls `callback` once after `seconds`, by default on real time that
  // ignores the time scale. The targeted form dies with its target and is
  // found by Kill(target).
  static Tween DelayedCall(float seconds, std::function<void()> callback,
                           bool ignoreTimeScale = true);
  static Tween DelayedCall(const TweenTarget& target, float seconds, std::function<void()> callback,
                           bool ignoreTimeScale = true);

  static Sequence NewSequence();

  // Of the tweens playing on their own (not inside a sequence) with this
  // target; each returns how many it ended.
  static int Kill(const TweenTarget& target, bool complete = false);
  static int Complete(const TweenTarget& target, bool withCallbacks = false);
  static int KillAll(bool complete = false);
  static int CompleteAll(bool withCallbacks = false);
  static bool IsTweening(const TweenTarget& target);
  // Tweens playing on their own, sequences counted once.
  static int ActiveCount();

 private:
  template <class T>
  static Tween MakeValueTween(const TweenTarget& target, std::function<T()> getter,
                              std::function<void(T)> setter, T end, float duration);
};

}  // namespace engine
