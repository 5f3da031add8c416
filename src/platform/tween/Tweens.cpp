/*
 * Builds tween cores for transforms, arbitrary values, shakes and timed callbacks, and hands each
 * to the TweenManager of the current engine. A transform tween wraps the transform in a getter and
 * a setter; the getter is read when the tween starts, not when it is made, so changes during a
 * delay count. The transform is also the tween's target, and its life token lets the manager kill
 * the tween before it would touch a destroyed transform. The remaining functions forward control
 * and queries to that same manager.
 */
#include "platform/tween/Tweens.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

namespace engine {

namespace {

// Looked up on each call rather than cached, so tweens go to whichever engine is current at that
// moment.
TweenManager& Manager() { return Engine::Current().Service<TweenManager>(); }

template <class T>
Tween Make(const TweenTarget& target, std::function<T()> getter, std::function<void(T)> setter,
           T end, float duration) {
  auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
  // The comparison is false for NaN too, so a negative or NaN duration becomes 0.
  core->duration = duration > 0 ? duration : 0;
  core->target = target;
  // Add stamps the current frame count and Step skips tweens made in that frame, so the first
  // advance comes on a later frame.
  return Manager().Add(std::move(core));
}

// Position and scale shakes differ only in the accessor pair chosen here; the motion itself is
// left to ShakeTween.
Tween MakeShake(Transform& transform, bool scale, float duration, Vec3 strength, int vibrato,
                float randomness, bool snapping, bool fadeOut) {
  // The lambdas outlive this call, so they hold a copied pointer.
  Transform* t = &transform;
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
  if (scale) {
    get = [t] { return t->LocalScale(); };
    set = [t](Vec3 v) { t->SetLocalScale(v); };
  } else {
    get = [t] { return t->LocalPosition(); };
    set = [t](Vec3 v) { t->SetLocalPosition(v); };
  }
  auto core = std::make_shared<ShakeTween>(std::move(get), std::move(set), strength, vibrato,
                                           randomness, snapping, fadeOut);
  core->duration = duration > 0 ? duration : 0;
  core->target = TweenTarget(t);
  return Manager().Add(std::move(core));
}

}  // namespace

// The template body lives here, so each type that To accepts needs an explicit instantiation
// below; a type added to kTweenable without one would compile but fail to link.
template <class T>
Tween Tweens::MakeValueTween(const TweenTarget& target, std::function<T()> getter,
                             std::function<void(T)> setter, T end, float duration) {
  return Make<T>(target, std::move(getter), std::move(setter), end, duration);
}

template Tween Tweens::MakeValueTween<float>(const TweenTarget&, std::function<float()>,
                                             std::function<void(float)>, float, float);
template Tween Tweens::MakeValueTween<Vec2>(const TweenTarget&, std::function<Vec2()>,
                                            std::function<void(Vec2)>, Vec2, float);
template Tween Tweens::MakeValueTween<Vec3>(const TweenTarget&, std::function<Vec3()>,
                                            std::function<void(Vec3)>, Vec3, float);
template Tween Tweens::MakeValueTween<Vec4>(const TweenTarget&, std::function<Vec4()>,
                                            std::function<void(Vec4)>, Vec4, float);
template Tween Tweens::MakeValueTween<Quat>(const TweenTarget&, std::function<Quat()>,
                                            std::function<void(Quat)>, Quat, float);

// The end is a world position, so a parent that moves meanwhile does not shift the destination.
Tween Tweens::Move(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return Make<Vec3>(
      t, [t] { return t->Position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration);
}

Tween Tweens::MoveY(Transform& transform, float endY, float duration) {
  Transform* t = &transform;
  return Make<float>(
      t, [t] { return t->Position().y; },
      [t](float y) {
        // Reads x and z afresh on each update, so other code may move them meanwhile: at (3, 0, 5)
        // a value of 2 writes (3, 2, 5).
        Vec3 p = t->Position();
        p.y = y;
        t->SetPosition(p);
      },
      endY, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return Make<Vec3>(
      t, [t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end,
      duration);
}

// The tween may travel towards -end, which is the same rotation, to keep the arc short, but at
// eased progress 1 it writes end itself.
Tween Tweens::Rotate(Transform& transform, Quat end, float duration) {
  Transform* t = &transform;
  return Make<Quat>(
      t, [t] { return t->Rotation(); }, [t](Quat q) { t->SetRotation(q); }, end, duration);
}

Tween Tweens::LocalRotate(Transform& transform, Quat end, float duration) {
  Transform* t = &transform;
  return Make<Quat>(
      t, [t] { return t->LocalRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, end,
      duration);
}

Tween Tweens::Scale(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return Make<Vec3>(
      t, [t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, duration);
}

// Uniform form: 2 becomes (2, 2, 2).
Tween Tweens::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, Vec3(end), duration);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato,
                            float randomnessDegrees, bool snapping, bool fadeOut) {
  return MakeShake(transform, false, duration, strength, vibrato, randomnessDegrees, snapping,
                   fadeOut);
}

// One strength fills all three axes, so the shake has depth as well; pass a Vec3 with z 0 to keep
// it flat.
Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                            float randomnessDegrees, bool snapping, bool fadeOut) {
  return MakeShake(transform, false, duration, Vec3(strength), vibrato, randomnessDegrees, snapping,
                   fadeOut);
}

// Scale shakes offer no snapping, so it is fixed to false.
Tween Tweens::ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato,
                         float randomnessDegrees, bool fadeOut) {
  return MakeShake(transform, true, duration, strength, vibrato, randomnessDegrees, false, fadeOut);
}

Tween Tweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato,
                         float randomnessDegrees, bool fadeOut) {
  return MakeShake(transform, true, duration, Vec3(strength), vibrato, randomnessDegrees, false,
                   fadeOut);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  // An empty target has no key and no life token, so Kill and Complete by target cannot find this
  // call and no object's destruction ends it.
  return DelayedCall(TweenTarget(), seconds, std::move(callback), ignoreTimeScale);
}

Tween Tweens::DelayedCall(const TweenTarget& target, float seconds, std::function<void()> callback,
                          bool ignoreTimeScale) {
  // A bare TweenCore has duration 0 and shows nothing, so its span is the delay alone: 1.5 seconds
  // gives 1.5 + 0.
  auto core = std::make_shared<TweenCore>();
  core->delay = seconds > 0 ? seconds : 0;
  // Real time advances by the unscaled delta, so the call still comes due while the game is paused
  // by a time scale of 0.
  core->realTime = ignoreTimeScale;
  core->target = target;
  // Being onComplete, the callback is subject to the callback flags: Complete by target leaves it
  // out by default, while Kill with complete set asks for it.
  core->onComplete = std::move(callback);
  return Manager().Add(std::move(core));
}

Sequence Tweens::NewSequence() { return Manager().NewSequence(); }

// An unset target returns 0 instead of matching the untargeted tweens. Tweens whose target is
// already gone are killed but not counted.
int Tweens::Kill(const TweenTarget& target, bool complete) {
  return Manager().Kill(target, complete);
}
int Tweens::Complete(const TweenTarget& target, bool withCallbacks) {
  return Manager().Complete(target, withCallbacks);
}
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
int Tweens::CompleteAll(bool withCallbacks) { return Manager().CompleteAll(withCallbacks); }
// Waiting and paused tweens count as well, since both are still active.
bool Tweens::IsTweening(const TweenTarget& target) { return Manager().IsTweening(target); }
int Tweens::ActiveCount() { return Manager().ActiveCount(); }

}  // namespace engine
