#pragma once
// Sizes the gameplay camera to the screen whenever a level starts, and again
// when the screen changes shape after that (a phone turned mid-level). Once the
// level's grid size is known it frames that grid: the columns fill the safe
// width with a little to spare (so a fingertip gets a wide column on a
// narrow phone), the top of the castle shows below the front row and the
// queues' heads above the entry row, and the HUD's bands stay off the grid.
// Without a grid it falls back to the orthographic size for a 9:16 portrait
// screen, growing linearly with the screen's height over its width up to the
// size for 9:19.5 and taller ones.
#include "core/Level.h"
#include "persistence/GameData.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {
class Camera;
}
class LevelsConfiguration;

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

  // The grid framing, in world units: room beside the outer columns, the
  // band below the front row where the castle's top and the health bar
  // show, and the band above the entry row for the queues' heads. The
  // narrowest view still shows MIN_VIEW_WIDTH, so small grids keep their
  // castle's towers in view.
  static constexpr float SIDE_MARGIN = 0.55f;
  static constexpr float MIN_VIEW_WIDTH = 8.1f;
  static constexpr float CASTLE_BAND = 1.9f;
  static constexpr float QUEUE_BAND = 2.0f;
  // Of the height left over on a screen narrower than the grid needs, the
  // share given to more castle below; the rest shows more of the queues.
  static constexpr float SPARE_BELOW = 0.35f;

  // The HUD's layout, in canvas units of a canvas whose shorter side is
  // hudReferenceShortSide (set by the scene from the screen templates): how
  // far down from the safe top the top bar reaches across the whole width,
  // how far its middle part reaches (the level pill), and how far in from the
  // safe sides its corner parts reach. Where the grid is narrow enough to
  // pass between the corners, only the middle part is kept clear above it.
  float hudTopBand = 0;
  float hudCenterBand = 0;
  float hudCenterBandLandscape = 0;  // the middle part's reach on a landscape screen
  float hudSideWidth = 0;
  float hudReferenceShortSide = 1080;

  void InjectDependencies(engine::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Set();
  void StartTutorial() { Set(); }
  void StartLevel(Level*) { Set(); }
  void LoadLevel(const GameData&) { Set(); }

  // The size Set() gives for a screen of this many pixels when no grid is known.
  float SizeFor(float width, float height) const;

  // The view that frames a grid of `columns` x `rows` cells on a screen of
  // `width` x `height` pixels with safe area `safe`, seen along a camera whose
  // up and right axes are `up` and `right`: the orthographic size and the
  // camera's offsets along those axes (the world point at the screen's centre).
  struct View {
    float size;
    float up;
    float right;
  };
  View FrameGrid(int columns, int rows, float width, float height, engine::ui::Rect safe,
                 engine::Vec3 up, engine::Vec3 right) const;

 private:
  // Its bus listeners, added by OnEnable and removed by OnDisable.
  static const ListenerSet<CameraResolution> LISTENERS;

  LevelsConfiguration* levelsConfig = nullptr;  // the level's grid size; none in bare scenes
  int shapeSet = -1;  // the screen's shape of the last Set(), -1 before the first
};
