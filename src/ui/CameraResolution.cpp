#include "ui/CameraResolution.h"

#include <algorithm>

#include "core/ListenerSet.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"

void CameraResolution::Awake() {
  if (!cam) cam = GetComponent<engine::Camera>();
}

// After the grid, the enemies and the level object, before the HUD.
constinit const ListenerSet<CameraResolution> CameraResolution::LISTENERS{
    Listen<&CameraResolution::StartTutorial>(Message::StartTutorial,
                                             ListenerPriority::CAMERA_ADAPTER),
    Listen<&CameraResolution::StartLevel>(Message::StartLevel, ListenerPriority::CAMERA_ADAPTER),
    Listen<&CameraResolution::LoadLevel>(Message::LoadLevel, ListenerPriority::CAMERA_ADAPTER),
};

void CameraResolution::OnEnable() { LISTENERS.AddAll(this); }

void CameraResolution::OnDisable() { LISTENERS.RemoveAll(this); }

float CameraResolution::SizeFor(float width, float height) const {
  if (orthoSize16_9 > orthoSize20_9) return orthoSize16_9;
  const float a = width / height;
  const float t = std::clamp((a - ASPECT_16_9) / ASPECT_RANGE, 0.0f, 1.0f);
  return orthoSize16_9 + (orthoSize20_9 - orthoSize16_9) * t;
}

void CameraResolution::Set() {
  if (!cam) return;
  if (orthoSize16_9 > orthoSize20_9) {
    // The plain camera takes the 9:16 size; the lens keeps its own.
    if (auto* plain = cam->gameObject().GetComponent<engine::Camera>())
      plain->SetOrthographicSize(orthoSize16_9);
    return;
  }
  cam->SetOrthographicSize(SizeFor(static_cast<float>(engine::ui::Screen::Width()),
                                   static_cast<float>(engine::ui::Screen::Height())));
}
