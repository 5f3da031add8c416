/*
 * Both methods destroy the game objects of a transform's direct children through the scene that
 * owns them, then return the same transform.
 */
#include "util/TransformEx.h"

#include "platform/scene/Scene.h"
#include "util/TransformExtensions.h"

engine::Transform& TransformEx::KIV_DestroyAllChildren(engine::Transform& transform) {
  for (engine::Transform* child : transform.Children()) {
    engine::GameObject& object = child->gameObject();
    object.GetScene().Destroy(&object);
  }
  return transform;
}

engine::Transform& TransformEx::KIV_DestroyImmediateAllChildren(engine::Transform& transform) {
  // Loops over a separate vector, so children leaving the transform cannot disturb the iteration.
  for (engine::Transform* child : TransformExtensions::KIV_GetFirstLevelChildren(transform, true)) {
    engine::GameObject& object = child->gameObject();
    object.GetScene().DestroyImmediate(&object);
  }
  return transform;
}
