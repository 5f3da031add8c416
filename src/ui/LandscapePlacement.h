#pragma once
// A HUD part that stands one way on a portrait screen, where its template put
// it, and another on a landscape one, where the board leaves room at its
// sides and none above it. Placed before its first frame and again after
// every change of the screen's shape (a phone turned).
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class LandscapePlacement : public engine::Component {
 public:
  // Where it stands on a landscape screen, in its parent's canvas units.
  struct Place {
    engine::Vec2 anchor{0.5f};  // one point of the parent
    engine::Vec2 pivot{0.5f};
    engine::Vec2 position{0.0f};
    engine::Vec2 size{0.0f};
  };
  // Set by the template; placed at once.
  void SetLandscape(const Place& place);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  Place landscape;
  bool templateRead = false;
  engine::Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, position{0.0f}, size{0.0f};
  int shapeApplied = -1;  // the screen's shape it was placed for
};
