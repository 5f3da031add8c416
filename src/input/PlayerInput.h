#pragma once
// Turns each completed tap into a ray from the main camera through the
// pointer's position at release; when the ray meets an enemy on the tap
// layers, the enemy is announced with OnTap. LockInput switches the tap
// actions off and on (the last message wins).
#include <memory>

#include "input/InputController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class GameplayConfiguration;

template <class C>
class ListenerSet;

class PlayerInput : public engine::Component {
 public:
  // How far a tap ray reaches, in world units.
  static constexpr float RAY_LENGTH = 100.0f;

  void InjectDependencies(engine::Container& container) override;
  void Injection(GameplayConfiguration* gameplayConfiguration);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // LockInput listener: true disables the map "Player", false enables it.
  void ToggleInput(bool locked);
  // Performed notification of "Tap".
  void OnTap(const InputController::CallbackContext& context);

  // The first T on the object hit by the tap ray, or on its ancestors.
  template <class T>
  bool PerformRaycast(T*& target);

  // Whether taps are read now (the map is enabled).
  bool InputEnabled() const { return input && input->asset() && input->Player().enabled(); }
  InputController* Controller() const { return input.get(); }

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<PlayerInput> LISTENERS;

  GameplayConfiguration* gameplayConfiguration = nullptr;
  std::unique_ptr<InputController> input;
  engine::Camera* mCam = nullptr;
  int layerMask() const;
};

template <class T>
bool PlayerInput::PerformRaycast(T*& target) {
  target = nullptr;
  // The scene's camera may be made after this component; take it when first needed.
  if (!mCam) mCam = engine::Camera::Main();
  if (!mCam) return false;
  const engine::Vec2 p = input->Player().Position()->template ReadValue<engine::Vec2>();
  const engine::Ray ray =
      mCam->ScreenPointToRay(engine::Vec3(p.x, p.y, -mCam->transform().Position().z));
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, RAY_LENGTH, layerMask(), hit)) return false;
  target = hit.gameObject() ? hit.gameObject()->template GetComponentInParent<T>() : nullptr;
  return target != nullptr;
}
