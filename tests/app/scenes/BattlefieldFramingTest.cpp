// The battlefield as the camera frames it, through the real game on the
// headless engine with the game's own content: in every window shape from
// 9:21 to 21:9 no part of the HUD covers a cell and the castle stays below
// the front row; on a small phone the largest grid's cells are far enough
// apart for a fingertip; and a tap anywhere on a cell's square reaches that
// cell's enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "app/templates/ScreenTemplates.h"
#include "app/templates/SettingsTemplates.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "types/TemplateNames.h"
#include "ui/GUIManager.h"
#include "ui/GUIScreen.h"
#include "ui/LevelCards.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

using Shape = testsupport::GameHarness::Shape;

bool Overlap(const Rect& a, const Rect& b) {
  // Rectangles that only touch do not cover each other.
  const float slack = 0.5f;
  return a.xMin + slack < b.xMax() && b.xMin + slack < a.xMax() && a.yMin + slack < b.yMax() &&
         b.yMin + slack < a.yMax();
}

std::string Describe(const Rect& r) {
  return "[" + std::to_string(int(r.xMin)) + ".." + std::to_string(int(r.xMax())) + " x " +
         std::to_string(int(r.yMin)) + ".." + std::to_string(int(r.yMax())) + "]";
}

class BattlefieldFraming : public ::testing::Test, public testsupport::GameHarness {
 protected:
  // The largest level, with vikings to defeat so that both counters show,
  // settled after its first wave.
  void StartLargest(const Shape& shape) {
    const int level = LargestLevel(*Content());
    ASSERT_GE(level, 0) << "no level uses the largest grid";
    Start(
        Record(level),
        [level](GameContent& content) {
          LevelData& data = *content.Levels->Levels[level];
          data.VikingsToDefeat = std::max(data.VikingsToDefeat, 2);
        },
        shape);
    ASSERT_TRUE(Settle()) << "the board never settled";
    runner->RunFrames(30);  // the HUD's fade-in
  }

  engine::Camera& Camera() { return *engine::Camera::Main(); }
  GridManager& Grid() { return *watch->Grid(); }
  // A cell's square on the ground, as the camera shows it.
  Rect Footprint(const GridNode& node) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (float dx : {-0.5f, 0.5f})
      for (float dz : {-0.5f, 0.5f}) {
        const Vec2 p = ScreenOf(node.Position + Vec3(dx, 0, dz));
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The screen box around every corner of a renderer's world box.
  Rect ScreenBox(const engine::MeshRenderer& r) {
    const engine::Mesh& mesh = *r.GetMesh();
    const glm::mat4 world = r.transform().LocalToWorldMatrix();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int c = 0; c < 8; ++c) {
      const Vec3 local(c & 1 ? mesh.BoundsMax().x : mesh.BoundsMin().x,
                       c & 2 ? mesh.BoundsMax().y : mesh.BoundsMin().y,
                       c & 4 ? mesh.BoundsMax().z : mesh.BoundsMin().z);
      const Vec2 p = ScreenOf(Vec3(world * glm::vec4(local, 1.0f)));
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The first-time card is up, on screen, and covers no cell.
  void ExpectCardClear(const Shape& shape) {
    GUIScreen* hud = Screen(GUIScreenType::Gameplay);
    ASSERT_NE(hud, nullptr);
    LevelCards& cards = *hud->GetComponent<LevelCards>();
    ASSERT_FALSE(cards.GoalShown());
    ASSERT_NE(cards.CardShown(), "");
    ASSERT_TRUE(cards.introCard->ActiveInHierarchy());
    const Rect card = cards.introCard->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const Rect screen{0, 0, float(shape.width), float(shape.height)};
    EXPECT_TRUE(screen.Contains(card.min()) && screen.Contains(card.max()))
        << Describe(card) << " is on screen";
    int overlaps = 0;
    for (GridNode* node : Grid().GridToList()) {
      const Rect cell = Footprint(*node);
      if (!Overlap(card, cell)) continue;
      ++overlaps;
      ADD_FAILURE() << cards.CardShown() << " card " << Describe(card) << " covers cell " << node->X
                    << "," << node->Y << " " << Describe(cell);
    }
    EXPECT_EQ(overlaps, 0);
  }

  // Every part of the HUD that stays on screen during play, by name, with
  // the console's button.
  std::vector<std::pair<std::string, Rect>> HudParts() {
    std::vector<std::pair<std::string, Rect>> parts;
    GUIScreen* hud = Screen(GUIScreenType::Gameplay);
    if (!hud) return parts;
    for (const char* name : {ScreenTemplates::ENEMIES_PANEL, ScreenTemplates::VIKINGS_PANEL,
                             ScreenTemplates::LEVEL_PILL, ScreenTemplates::HEALTH_BAR,
                             ScreenTemplates::PAUSE_BUTTON, SettingsTemplates::GEAR_BUTTON}) {
      engine::GameObject* part = hud->gameObject().FindChild(name);
      if (!part || !part->ActiveInHierarchy()) continue;
      parts.emplace_back(name, part->GetComponent<engine::ui::RectTransform>()->ScreenRect());
    }
    auto* console = KIVExtensions::ConfigGUI::GUIConfigSceneManager::Instance();
    engine::GameObject* overlay = console ? console->OverlayButton() : nullptr;
    engine::GameObject* button = overlay ? overlay->FindChild("Button") : nullptr;
    if (button && button->ActiveInHierarchy())
      parts.emplace_back("console button",
                         button->GetComponent<engine::ui::RectTransform>()->ScreenRect());
    return parts;
  }
};

TEST_F(BattlefieldFraming, NoHudPartCoversACellAndTheCastleStaysBelowTheFrontRow) {
  const Shape shapes[] = {
      {360, 800},   {540, 960}, {1080, 2400}, {1280, 720},  {1920, 1080},          {360, 840},
      {2520, 1080}, {844, 390}, {1000, 1000}, {1536, 2048}, {1080, 2400, 110, 60},  // a notch and a
                                                                                    // home bar
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.Name());
    StartLargest(shape);
    ASSERT_EQ(Grid().Width(), 7);
    ASSERT_EQ(Grid().Height(), 10);
    const auto hud = HudParts();
    ASSERT_GE(hud.size(), 7u) << "both counters, the level, the bar, two buttons, the console's";
    const Rect screen{0, 0, float(shape.width), float(shape.height)};
    int overlaps = 0;
    for (GridNode* node : Grid().GridToList()) {
      const Rect cell = Footprint(*node);
      EXPECT_TRUE(screen.Contains(cell.min()) && screen.Contains(cell.max()))
          << "cell " << node->X << "," << node->Y << " at " << Describe(cell);
      for (const auto& [name, part] : hud)
        if (Overlap(cell, part)) {
          ++overlaps;
          ADD_FAILURE() << name << " " << Describe(part) << " covers cell " << node->X << ","
                        << node->Y << " " << Describe(cell);
        }
    }
    EXPECT_EQ(overlaps, 0);
    for (const auto& [name, part] : hud)
      EXPECT_TRUE(screen.Contains(part.min()) && screen.Contains(part.max()))
          << name << " " << Describe(part) << " is on screen";

    // Nothing of the castle reaches up over a cell; its wall shows.
    engine::GameObject* castle = watch->Game()->CurrentLevel->gameObject().FindChild("Castle");
    ASSERT_NE(castle, nullptr);
    for (engine::MeshRenderer* r : castle->GetComponentsInChildren<engine::MeshRenderer>()) {
      const Rect box = ScreenBox(*r);
      for (GridNode* node : Grid().GridToList())
        EXPECT_FALSE(Overlap(box, Footprint(*node)))
            << r->gameObject().Name() << " " << Describe(box) << " covers cell " << node->X << ","
            << node->Y;
    }
    engine::GameObject* wall = castle->FindChild("Wall");
    ASSERT_NE(wall, nullptr);
    const Rect wallBox = ScreenBox(*wall->GetComponent<engine::MeshRenderer>());
    EXPECT_GT(wallBox.yMax(), shape.homeBar + 8.0f) << "the wall's top shows above the bottom";

    // The queues' heads show above the entry row.
    for (const WaitQueue& q : watch->Enemies()->WaitQueues) {
      const Vec2 head = ScreenOf(q.SlotPosition(0));
      EXPECT_TRUE(screen.Contains(head)) << "queue " << q.ID;
    }
  }
}

// A first-time card stays up until the next tap, while the player looks at
// the board: it lies clear of every cell, on screen, in every window shape.
// (The goal card lies over the board's middle while the first wave runs in,
// for at most GOAL_SECONDS, and goes on the first tap.)
TEST_F(BattlefieldFraming, NoFirstTimeCardCoversACell) {
  const Shape shapes[] = {
      {360, 800},   {540, 960}, {1080, 2400}, {1280, 720},  {1920, 1080},          {360, 840},
      {2520, 1080}, {844, 390}, {1000, 1000}, {1536, 2048}, {1080, 2400, 110, 60},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.Name());
    StartLargest(shape);
    // The record has seen no card: the level's vikings get theirs once the
    // goal card is gone.
    runner->RunSeconds(LevelCards::GOAL_SECONDS);
    ExpectCardClear(shape);
  }
}

// A card up while the window turns (a phone turned, a window resized) moves
// with the layout.
TEST_F(BattlefieldFraming, AFirstTimeCardUpWhenTheWindowTurnsStaysClear) {
  const Shape portrait{540, 960}, landscape{1280, 720};
  StartLargest(portrait);
  runner->RunSeconds(LevelCards::GOAL_SECONDS);
  for (const Shape& shape : {landscape, portrait}) {
    SCOPED_TRACE(shape.Name());
    game->SetScreenSize(shape.width, shape.height, false);
    engine::ScreenState& screen = game->Screen();
    screen.safeX = 0;
    screen.safeY = 0;
    screen.safeWidth = static_cast<float>(shape.width);
    screen.safeHeight = static_cast<float>(shape.height);
    runner->RunFrames(2);
    ExpectCardClear(shape);
  }
}

// At 360 x 800 the largest grid's columns stand 44 px apart and its rows
// 32 px, a fingertip's width.
TEST_F(BattlefieldFraming, TheLargestGridGivesAFingertipRoomOnASmallPhone) {
  StartLargest({360, 800});
  const GridNode& a = *Grid().Grid(0, 0);
  const GridNode& right = *Grid().Grid(1, 0);
  const GridNode& ahead = *Grid().Grid(0, 1);
  // The camera looks at the grid from over the castle: world +x is the screen's left.
  const float columns = std::abs(ScreenOf(right.Position).x - ScreenOf(a.Position).x);
  const float rows = ScreenOf(a.Position).y - ScreenOf(ahead.Position).y;
  EXPECT_GE(columns, 44.0f);
  EXPECT_GE(rows, 32.0f);
  RecordProperty("column_px", std::to_string(columns));
  RecordProperty("row_px", std::to_string(rows));
}

// Every point of a cell's square on screen (its centre, corners and edges,
// a pixel inside) reaches the enemy standing on it through the tap's ray,
// and a real tap on a corner of a cell starts that enemy's turn.
TEST_F(BattlefieldFraming, ATapAnywhereOnACellsSquareReachesItsEnemy) {
  StartLargest({360, 800});
  const int mask = game->Scenes()
                       .ActiveScene()
                       ->GetContainer()
                       ->Resolve<GameplayConfiguration>()
                       ->InputLayerMask;
  int checked = 0;
  for (GridNode* node : Grid().GridToList()) {
    if (!node->Enemy) continue;
    const Rect cell = Footprint(*node);
    const float in = 1.5f;
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fy : {0.0f, 0.5f, 1.0f}) {
        const Vec2 p(cell.xMin + in + (cell.width - 2 * in) * fx,
                     cell.yMin + in + (cell.height - 2 * in) * fy);
        engine::RaycastHit hit;
        Enemy* reached = nullptr;
        if (engine::Physics::Raycast(Camera().ScreenPointToRay(p), PlayerInput::RAY_LENGTH, mask,
                                     hit) &&
            hit.gameObject())
          reached = hit.gameObject()->GetComponentInParent<Enemy>();
        EXPECT_EQ(reached, node->Enemy)
            << "cell " << node->X << "," << node->Y << " at " << p.x << "," << p.y;
        ++checked;
      }
  }
  EXPECT_GE(checked, 9 * 14) << "the first wave fills at least two rows";

  // Through the tap path: the far corner of a cell in a group.
  Enemy* tapped = nullptr;
  Messenger::AddListener<Message::OnTap>(
      this, [&tapped](Enemy* e) { tapped = e; }, -100);
  GridNode* target = nullptr;
  for (GridNode* node : Grid().GridToList()) {
    if (!node->Enemy) continue;
    std::vector<GridNode*> cluster;
    Grid().GetRegularCluster(node, node->Enemy->Color, cluster);
    if (cluster.size() >= 2) {
      target = node;
      break;
    }
  }
  ASSERT_NE(target, nullptr);
  const Rect cell = Footprint(*target);
  const int turns = watch->Turns();
  runner->Tap(Vec2(cell.xMin + 2.0f, cell.yMax() - 2.0f));
  EXPECT_EQ(tapped, target->Enemy);
  EXPECT_EQ(watch->Turns(), turns + 1);
}

}  // namespace
