/*
 * Holds the object tags as compile-time texts, so code names a tag by constant; TUTORIALSTICKMAN
 * has the same text as its namesakes in Layers and SortingLayers.
 */
#pragma once
// The project's object tags.
class Tags {
 public:
  static constexpr const char* UNTAGGED = "Untagged";
  static constexpr const char* RESPAWN = "Respawn";
  static constexpr const char* FINISH = "Finish";
  static constexpr const char* EDITOR_ONLY = "EditorOnly";
  static constexpr const char* MAIN_CAMERA = "MainCamera";
  static constexpr const char* PLAYER = "Player";
  static constexpr const char* GAME_CONTROLLER = "GameController";
  static constexpr const char* TUTORIALSTICKMAN = "tutorial_stickman";
};
