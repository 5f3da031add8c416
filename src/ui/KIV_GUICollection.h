#pragma once
// Collectibles (stars, coins) flying across the screen into a target element:
// each item is made under the holder panel, hops up, then rushes shrinking
// into the target, and is destroyed on arrival; the caller hears when the last
// item in flight has arrived. A burst starts every item together from points
// scattered around the start; a series sends them one after another from the
// same point. Panel points are anchored positions in the holder panel.
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class RectTransform;
}

class KIV_GUICollection : public engine::Component {
 public:
  using Callback = std::function<void(int)>;

  // Set on the scene object: the parent of every item.
  engine::ui::RectTransform* HolderPanel = nullptr;
  float StarPunchScaleAnimTime = 0.2f;
  float StarToPanelAnimTime = 0.8f;

  // Items made and not yet arrived, over all batches.
  int AnimsInProgress() const { return animsInProgress; }
  int PrefabCount() const { return prefabCount; }

  void Awake() override;

  void AddPrefabOnWorldPositionWithDelay(const std::string& uiPrefab, Callback callbackAction,
                                         engine::Vec3 fromWordlPos, engine::ui::RectTransform* toRT,
                                         float delay, int uiPrefabCount);
  void AddPrefabOnRectTransformPositionWithDelay(const std::string& uiPrefab,
                                                 Callback callbackAction,
                                                 engine::ui::RectTransform* fromRT,
                                                 engine::ui::RectTransform* toRT, float delay,
                                                 int starsCount);
  void AddPrefabOnScreenPositionWithDelay(const std::string& uiPrefab, Callback callbackAction,
                                          engine::Vec2 fromScreenPos, engine::Vec2 toScreenPos,
                                          float delay, int uiPrefabCount);
  void AddPrefabInSeriesOnWorldPositionWithDelay(const std::string& uiPrefab,
                                                 Callback callbackAction, engine::Vec3 fromWordlPos,
                                                 engine::ui::RectTransform* toRT, float delay,
                                                 int uiPrefabCount);

  engine::Vec2 GetRectTransformPositionOnHolderPanel(engine::ui::RectTransform* rt) const;
  // The centre of `from` as an anchored position in `to`.
  static engine::Vec2 SwitchToRectTransform(const engine::ui::RectTransform& from,
                                            const engine::ui::RectTransform& to);

 private:
  // Pixels from the screen's centre of what the main camera sees at a world point.
  engine::Vec2 WorldToPanelPoint(engine::Vec3 world) const;
  engine::ui::RectTransform* MakeItem(const std::string& uiPrefab, engine::Vec2 at);
  void AddPrefabOnScreenPosition(const std::string& uiPrefab, Callback callbackAction,
                                 engine::Vec2 fromScreenPos, engine::Vec2 toScreenPos);
  void AddSinglePrefabOnScreenPosition(const std::string& uiPrefab, Callback callbackAction,
                                       engine::Vec2 fromScreenPos, engine::Vec2 toScreenPos);
  void AddSinglePrefabOnScreenPositionWithHop(const std::string& uiPrefab, Callback callbackAction,
                                              engine::Vec2 fromScreenPos, engine::Vec2 toScreenPos);
  void Arrive(engine::GameObject& item, const Callback& callbackAction);

  engine::Camera* mainCamera = nullptr;
  int animsInProgress = 0;
  int prefabCount = 0;
};
