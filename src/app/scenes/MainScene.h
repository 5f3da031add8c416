#pragma once
// The game scene, "Main": every level is one load of it. Its builder runs the
// composition root (the configuration assets, then the managers and the
// factories) and makes the scene's own objects: the main camera, the object
// that carries the player's tap input, and the sun.
#include <memory>

#include "platform/core/Engine.h"

class GameContent;

class MainScene {
 public:
  static constexpr const char* NAME = "Main";
  static constexpr const char* CAMERA_OBJECT = "Main Camera";
  static constexpr const char* PLAYER_INPUT_OBJECT = "PlayerInput";
  static constexpr const char* LIGHT_OBJECT = "Directional Light";
  static constexpr const char* AUDIO_OBJECT = "AudioManager";
  static constexpr const char* CONTEXT_OBJECT = "SceneContext";

  // The main camera: orthographic, tilted down over the grid from the castle's side.
  static constexpr float CAMERA_FOCUS_Z = -4.75f;
  static constexpr float CAMERA_DISTANCE = 30.0f;
  static constexpr float CAMERA_SIZE = 10.1f;
  // On 9:19.5 and taller screens, so the battlefield keeps its width.
  static constexpr float CAMERA_SIZE_TALL = 11.7f;
  static constexpr const char* EVENT_SYSTEM_OBJECT = "EventSystem";

  // Registers the game's templates, the scene and the console's scene. The
  // content is shared by every load of either scene for the whole run.
  static void Register(engine::Engine& engine, std::shared_ptr<GameContent> content);
  static void RegisterTemplates(engine::TemplateRegistry& registry);
  static void Build(engine::Scene& scene, const GameContent& content);
};
