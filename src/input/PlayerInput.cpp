/*
 * Owns the input actions and carries a performed Tap through the pause check and the raycast to an
 * OnTap broadcast. Awake creates the controller that OnEnable and OnDisable use, so it has to run
 * first.
 */
#include "input/PlayerInput.h"

#include "core/GameplayConfiguration.h"
#include "core/ListenerSet.h"
#include "core/Messenger.h"
#include "enemies/Enemy.h"
#include "platform/core/Container.h"
#include "ui/GamePause.h"

void PlayerInput::InjectDependencies(engine::Container& c) {
  Injection(c.Resolve<GameplayConfiguration>());
}

void PlayerInput::Injection(GameplayConfiguration* gameplay) { gameplayConfiguration = gameplay; }

void PlayerInput::Awake() {
  input = std::make_unique<InputController>();
  mCam = engine::Camera::Main();
}

constinit const ListenerSet<PlayerInput> PlayerInput::LISTENERS{
    Listen<Message::LockInput, &PlayerInput::ToggleInput>(ListenerPriority::DEFAULT),
};

void PlayerInput::OnEnable() {
  input->Player().Enable();
  input->Player().Tap()->performed.Subscribe(this, &PlayerInput::OnTap);
  LISTENERS.AddAll(this);
}

void PlayerInput::OnDisable() {
  input->Player().Disable();
  input->Player().Tap()->performed.Unsubscribe(this, &PlayerInput::OnTap);
  LISTENERS.RemoveAll(this);
}

void PlayerInput::OnDestroy() {
  // Only the action set goes; the controller object stays with a null asset, which InputEnabled()
  // tests before asking the map.
  if (input) input->Dispose();
}

void PlayerInput::ToggleInput(bool locked) {
  if (locked)
    input->Player().Disable();
  else
    input->Player().Enable();
}

void PlayerInput::OnTap(const InputController::CallbackContext&) {
  // A panel holds the game: its taps are the panel's.
  if (GamePause::IsPaused()) return;
  // A ray that meets no Enemy broadcasts nothing, so listeners of OnTap get a non-null target from
  // here.
  Enemy* target = nullptr;
  if (PerformRaycast(target)) Messenger::Broadcast<Message::OnTap>(target);
}

int PlayerInput::layerMask() const {
  // Without a configuration the mask has no layer set.
  return gameplayConfiguration ? gameplayConfiguration->InputLayerMask : 0;
}
