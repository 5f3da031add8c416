#include "ui/LevelButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tweens.h"
#include "platform/ui/Button.h"

void LevelButton::Awake() { button_ = GetComponent<engine::ui::Button>(); }

void LevelButton::OnEnable() {
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { NextLevel(); }, this);
}

void LevelButton::OnDisable() {
  if (auto* b = button_.Get()) b->onClick.RemoveListeners(this);
}

void LevelButton::NextLevel() {
  engine::Tweens::KillAll(false);
  gameObject().GetScene().GetEngine().Scenes().ReloadActiveScene();
}
