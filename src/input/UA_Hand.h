#pragma once
// A screen-space hand that follows the mouse pointer (for recording videos of
// the game): it tilts and shrinks while the button is held, and two optional
// keys show or hide it and stop or resume the following. The tutorials do
// not use it.
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

class UA_Hand : public engine::Component {
 public:
  // Set on the scene object.
  engine::ui::RectTransform* handPositionHolder = nullptr;
  engine::Vec2 posOffset{0.0f};
  bool Rotate = true;
  float normalZRotation = -5;
  float downZRotation = 15;
  float rotationAnimTime = 0.4f;
  bool Scale = false;
  float normalScale = 1;
  float downScale = 0.75f;
  float scaleAnimTime = 0.4f;
  engine::ui::CanvasGroup* handHolderCanvasGroup = nullptr;
  bool startVisible = false;
  engine::KeyCode showHideKey = engine::KeyCode::None;
  float showHideAnimTime = 0.2f;
  engine::KeyCode stopStartMouseFollowKey = engine::KeyCode::None;
  int currentHandIndex = 0;  // 0 to 4: which of HandsTR shows
  std::vector<engine::ui::RectTransform*> HandsTR;

  void Start() override;
  void Update() override;

  bool IsHandVisible() const { return isHandVisible; }
  bool Following() const { return follow; }

 private:
  // Shows entry currentHandIndex of HandsTR and makes it the one that tilts.
  void SetActiveHand();
  void TweenHand(float zRotation, float scale);

  engine::ui::RectTransform* handRotationHolder = nullptr;
  engine::ui::RectTransform* handScaleHolder = nullptr;
  bool follow = true;
  engine::Vec2 currentMousePos{0.0f};
  engine::Vec2 currentHandPos{0.0f};
  float halfWidth = 0;
  float halfHeight = 0;
  bool isHandVisible = false;
};
