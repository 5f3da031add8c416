#include "ui/CameraResolution.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "platform/core/Container.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"

void CameraResolution::InjectDependencies(engine::Container& c) {
  if (c.Has<LevelsConfiguration>()) levelsConfig = c.Resolve<LevelsConfiguration>();
}

void CameraResolution::Awake() {
  if (!cam) cam = GetComponent<engine::Camera>();
}

// After the grid, the enemies and the level object, before the HUD.
constinit const ListenerSet<CameraResolution> CameraResolution::LISTENERS{
    Listen<Message::StartTutorial, &CameraResolution::StartTutorial>(
        ListenerPriority::CAMERA_ADAPTER),
    Listen<Message::StartLevel, &CameraResolution::StartLevel>(ListenerPriority::CAMERA_ADAPTER),
    Listen<Message::LoadLevel, &CameraResolution::LoadLevel>(ListenerPriority::CAMERA_ADAPTER),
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

CameraResolution::View CameraResolution::FrameGrid(int columns, int rows, float width, float height,
                                                   engine::ui::Rect safe, engine::Vec3 up,
                                                   engine::Vec3 right) const {
  // The grid's footprint along the screen's axes (cell (x, y) is centred on
  // (x - (columns - 1) / 2, 0, y - (rows - 1) / 2), one unit square).
  float vNear = 1e9f, vFar = -1e9f, uMin = 1e9f, uMax = -1e9f;
  for (float x : {-0.5f * static_cast<float>(columns), 0.5f * static_cast<float>(columns)})
    for (float z : {-0.5f * static_cast<float>(rows), 0.5f * static_cast<float>(rows)}) {
      const engine::Vec3 corner(x, 0.0f, z);
      vNear = std::min(vNear, glm::dot(corner, up));
      vFar = std::max(vFar, glm::dot(corner, up));
      uMin = std::min(uMin, glm::dot(corner, right));
      uMax = std::max(uMax, glm::dot(corner, right));
    }
  const float needU = std::max(uMax - uMin + 2.0f * SIDE_MARGIN, MIN_VIEW_WIDTH);
  const float needV = CASTLE_BAND + (vFar - vNear) + QUEUE_BAND;
  const float canvasScale = std::min(width, height) / std::max(hudReferenceShortSide, 1.0f);
  const float topInset = std::max(height - safe.yMax(), 0.0f);
  const float bottomPx = std::max(safe.yMin, 0.0f);

  // Pixels per world unit with `band` kept clear under the safe top.
  auto pixelsPerUnit = [&](float band) {
    const float rowsRoom = height - topInset - band * canvasScale - bottomPx;
    return std::max(std::min(safe.width / needU, rowsRoom / needV), 1e-3f);
  };
  float band = width > height ? hudCenterBandLandscape : hudCenterBand;
  float ppu = pixelsPerUnit(band);
  // The grid passes between the top bar's corners only if it is narrow enough.
  const float halfGrid = 0.5f * (uMax - uMin) * ppu;
  const float between = 0.5f * safe.width - hudSideWidth * canvasScale;
  if (halfGrid > between) {
    band = hudTopBand;
    ppu = pixelsPerUnit(band);
  }
  const float room = height - topInset - band * canvasScale - bottomPx;
  const float spare = std::max(room - needV * ppu, 0.0f);
  // The castle band's bottom edge sits on the safe bottom (plus a share of
  // any spare height); the grid's middle column on the safe area's middle.
  const float bottomV = vNear - CASTLE_BAND;
  View view;
  view.size = 0.5f * height / ppu;
  view.up = bottomV + (0.5f * height - bottomPx - spare * SPARE_BELOW) / ppu;
  view.right = 0.5f * (uMin + uMax) + (0.5f * width - safe.center().x) / ppu;
  return view;
}

void CameraResolution::Update() {
  if (shapeSet >= 0 && engine::ui::Screen::Shape() != shapeSet) Set();
}

void CameraResolution::Set() {
  if (!cam) return;
  shapeSet = engine::ui::Screen::Shape();
  const engine::Vec2Int grid = levelsConfig ? levelsConfig->GridSize : engine::Vec2Int(0, 0);
  const float width = static_cast<float>(engine::ui::Screen::Width());
  const float height = static_cast<float>(engine::ui::Screen::Height());
  if (grid.x > 0 && grid.y > 0 && width > 0 && height > 0) {
    engine::Transform& t = cam->transform();
    const engine::Vec3 up = t.Up(), right = t.Right();
    const View view =
        FrameGrid(grid.x, grid.y, width, height, engine::ui::Screen::SafeArea(), up, right);
    cam->SetOrthographicSize(view.size);
    // Slide the camera across its own view plane; its depth along the view stays.
    engine::Vec3 p = t.Position();
    p += up * (view.up - glm::dot(p, up)) + right * (view.right - glm::dot(p, right));
    t.SetPosition(p);
    return;
  }
  if (orthoSize16_9 > orthoSize20_9) {
    // The plain camera takes the 9:16 size; the lens keeps its own.
    if (auto* plain = cam->gameObject().GetComponent<engine::Camera>())
      plain->SetOrthographicSize(orthoSize16_9);
    return;
  }
  cam->SetOrthographicSize(SizeFor(static_cast<float>(engine::ui::Screen::Width()),
                                   static_cast<float>(engine::ui::Screen::Height())));
}
