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
  const float size = orthoSize16_9 + (orthoSize20_9 - orthoSize16_9) * t;
  // Narrower than 9:19.5, the view keeps the width that 9:19.5 shows, so the
  // castle and the queues' sides stay on screen down to 9:21 and beyond.
  const float tallest = ASPECT_16_9 + ASPECT_RANGE;
  const float keepWidth = a < tallest ? orthoSize20_9 * tallest / std::max(a, 0.01f) : 0.0f;
  // Landscape shows the height of 9:16 with a little room above and below,
  // where the HUD's corners sit.
  const float landscape = a > 1 ? orthoSize16_9 * LANDSCAPE_MARGIN : 0.0f;
  return std::max({size, keepWidth, landscape});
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
