/*
 * Ties NextLevel to the button's click only while the component is enabled. Passing this on
 * subscribing gives OnDisable the key by which it removes the listener.
 */
#include "ui/LevelButton.h"

#include "platform/core/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

void LevelButton::Awake() { button_ = GetComponent<engine::ui::Button>(); }

void LevelButton::OnEnable() {
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { NextLevel(); }, this);
}

void LevelButton::OnDisable() {
  if (auto* b = button_.Get()) b->onClick.RemoveListeners(this);
}

void LevelButton::NextLevel() {
  // Comes before the reload, so that no tween runs on while the scene is replaced.
  engine::Tweens::KillAll(false);
  gameObject().GetScene().GetEngine().Scenes().ReloadActiveScene();
}
