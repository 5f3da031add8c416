#pragma once
// The UI of one engine (Engine::Service<UISystem>()): the enabled canvases
// of every loaded scene, the event systems, and the two views of the UI
// that everything else uses — the graphics in drawing order (for the draw
// list and for pointer raycasts) and the draw list itself.
#include <cstdint>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class EventSystem;
class FontLibrary;

class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The current engine's.
  static UISystem& Current();

  // Canvases and event systems register while enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void AddEventSystem(EventSystem* system);
  void RemoveEventSystem(EventSystem* system);
  // The most recently enabled event system that is still enabled, or nullptr.
  EventSystem* CurrentEventSystem() const;

  // Root canvases in drawing order (bottom first).
  std::vector<Canvas*> RootCanvases() const;

  struct Element {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    Graphic::DrawState draw;
    CanvasGroup::State group;
  };
  // Every active, enabled graphic of every canvas, in drawing order.
  std::vector<Element> Elements() const;

  struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
  };
  // The graphics under a screen point that catch the pointer (raycast
  // targets, in groups that block raycasts, inside their clip), top first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // The top one's object, or nullptr.
  GameObject* Raycast(Vec2 screenPoint) const;

  // This frame's draw list (the renderer calls it once a frame).
  void BuildDrawList(DrawList& out);
  DrawList BuildDrawList();

  // Re-lays the root canvases whose screen size or scale changed; runs by
  // itself at the input stage of every frame.
  void LayoutCanvases();

  FontLibrary& Fonts();

  // Mouse-wheel notches fed by a backend, taken by the event system once a frame.
  void AddScroll(Vec2 notches) { scroll_ += notches; }
  Vec2 TakeScroll() {
    Vec2 s = scroll_;
    scroll_ = Vec2(0.0f);
    return s;
  }

 private:
  Engine& engine_;
  int systemId_ = 0;
  struct Registered {
    Weak<Canvas> canvas;
    uint64_t serial;
  };
  std::vector<Registered> canvases_;
  std::vector<Weak<EventSystem>> eventSystems_;
  uint64_t nextSerial_ = 1;
  Vec2 scroll_{0.0f};
};

}  // namespace engine::ui
