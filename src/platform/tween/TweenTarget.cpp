#include "platform/tween/TweenTarget.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {

TweenTarget::TweenTarget(const Object* object) {
  if (!object) return;
  key = object;
  life = object->LifeToken();
  hasLife = true;
}

// A transform lives exactly as long as its game object.
TweenTarget::TweenTarget(const Transform* transform) {
  if (!transform) return;
  key = transform;
  life = transform->gameObject().LifeToken();
  hasLife = true;
}

}  // namespace engine
