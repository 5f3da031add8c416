#pragma once
// What a tween works on: the key by which tweens are killed or completed
// together, and the life token that kills them when the target is destroyed.
// Built implicitly from an engine object, a transform (which lives as long as
// its game object), or explicitly from any key with a life token.
#include <memory>

namespace engine {

class Object;
class Transform;

struct TweenTarget {
  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}
  TweenTarget(const Object* object);
  TweenTarget(const Object& object) : TweenTarget(&object) {}
  TweenTarget(const Transform* transform);
  TweenTarget(const Transform& transform) : TweenTarget(&transform) {}
  TweenTarget(const void* key, std::weak_ptr<char> life)
      : key(key), life(std::move(life)), hasLife(true) {}

  bool IsSet() const { return key != nullptr; }
  // False once a target that has a life token is gone.
  bool IsAlive() const { return !hasLife || !life.expired(); }

  const void* key = nullptr;
  std::weak_ptr<char> life;
  bool hasLife = false;
};

}  // namespace engine
