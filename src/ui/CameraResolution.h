#pragma once
// Sizes the gameplay camera to the screen whenever a level starts: the
// orthographic size for a 9:16 portrait screen, growing linearly with the
// screen's height over its width up to the size for 9:19.5 and taller ones,
// so the battlefield keeps its width on tall phones.
#include "core/Level.h"
#include "persistence/GameData.h"
#include "platform/scene/Component.h"

namespace engine {
class Camera;
}

template <class C>
class ListenerSet;

class CameraResolution : public engine::Component {
 public:
  // Aspect ratios (width / height) at which the two sizes apply.
  static constexpr float ASPECT_16_9 = 0.5625f;
  static constexpr float ASPECT_RANGE = -0.100961536f;  // 9/19.5 - 9/16
  static constexpr float LANDSCAPE_MARGIN = 1.05f;

  // Set on the scene object.
  float orthoSize16_9 = 10;
  float orthoSize20_9 = 12;
  // The lens driven (the camera on the same object when not set).
  engine::Camera* cam = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Set();
  void StartTutorial() { Set(); }
  void StartLevel(Level*) { Set(); }
  void LoadLevel(const GameData&) { Set(); }

  // The size Set() gives for a screen of this many pixels.
  float SizeFor(float width, float height) const;

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<CameraResolution> LISTENERS;
};
