#pragma once
// A battle grid on a headless engine: the grid manager with hand-made
// configuration, a game manager that is only a record (its object stays
// switched off), the battle's real templates, and helpers to lay enemies out
// from rows of text.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/templates/BattleTemplates.h"
#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "enemies/Enemy.h"
#include "grid/GridManager.h"
#include "grid/ParticleManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/ColourLetters.h"
#include "types/TemplateNames.h"

namespace gridtest {

// One material per colour and kind, named after them, as the content has.
inline void FillMaterials(AssetsConfiguration& assets) {
  const char* colours[] = {"Blue", "Green", "Purple", "Red", "Yellow"};
  for (const char* c : colours) {
    assets.BodyMaterials.push_back(
        std::make_shared<engine::Material>(std::string("Body_") + c, engine::Vec4(1)));
    assets.HeadMaterials.push_back(
        std::make_shared<engine::Material>(std::string("Head_") + c, engine::Vec4(1)));
    assets.LightingMaterials.push_back(
        std::make_shared<engine::Material>(std::string("Lightning_") + c, engine::Vec4(1), "glow"));
  }
  assets.GrayMaterial =
      std::make_shared<engine::Material>("Gray", engine::Vec4(0.6f, 0.6f, 0.6f, 1));
  assets.EnemyPrefab = TemplateNames::ENEMY;
  assets.BarricadePrefab = TemplateNames::BARRICADE;
  assets.ArrowPrefab = TemplateNames::ARROW;
  assets.DeathParticles = {TemplateNames::DEATH_PUFF_BLUE, TemplateNames::DEATH_PUFF_GREEN,
                           TemplateNames::DEATH_PUFF_PURPLE, TemplateNames::DEATH_PUFF_RED,
                           TemplateNames::DEATH_PUFF_YELLOW};
  assets.FireExplosionParticle = TemplateNames::FIRE_EXPLOSION;
  assets.LightningExplosionParticle = TemplateNames::LIGHTNING_EXPLOSION;
  assets.LightningStrikeParticle = TemplateNames::LIGHTNING_STRIKE;
  assets.IceTrail = TemplateNames::ICE_TRAIL;
  assets.HelmetParticle = TemplateNames::HELMET_PARTICLE;
}

class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    MessengerInternal::ResetForTesting();
    engine::Random::InitState(1234);
    FillMaterials(assets);
    colours = std::make_shared<ColorSet>();
    colours->Colors = {MatColor::Blue, MatColor::Red};
    levels.CurrentColorSet = colours;
    assets.DependencyInjection(&levels);
    gameplay.RunSpeedMultiplier = 2;
    gameplay.WalkSpeedMultiplier = 1;
    gameplay.FlyightDuration = 0.5f;

    BattleTemplates::Register(engine_.Templates());
    engine_.Scenes().Register("Battle", [this](engine::Scene& scene) {
      engine::Container& c = scene.MakeContainer();
      c.BindInstance<AssetsConfiguration>(&assets);
      c.BindInstance<GameplayConfiguration>(&gameplay);
      c.BindInstance<LevelsConfiguration>(&levels);
    });
    engine_.Scenes().LoadSceneNow("Battle");
    barricades = std::make_unique<Barricade::Factory>(scene());

    engine::GameObject* record = scene().CreateObject("GameManager");
    record->SetActive(false);
    game = record->AddComponent<GameManager>();
    game->Progress.TutorialDone = true;
    level = std::make_shared<LevelData>();
    level->SetName("Level_Test");
    game->CurrentLevelData = level;

    particles = scene().CreateObject("ParticleManager")->AddComponent<ParticleManager>();
    particles->DependencyInjection(&assets);
    grid = scene().CreateObject("GridManager")->AddComponent<GridManager>();
    grid->DependencyInjection(&assets, &levels, &gameplay, game, particles, barricades.get());
  }
  void TearDown() override {
    // The managers take their listeners off the bus as they go.
    scene().Clear();
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(true);
  }

  engine::Scene& scene() { return *engine_.Scenes().ActiveScene(); }

  // A w x h grid with an empty decoration table of the same size.
  void Build(int w, int h) {
    levels.GridSize = {w, h};
    level->Decorations = StringTable2D(w, h);
    grid->StartTutorial();
  }

  // Lays the grid out from rows of space-separated cells, the first row next
  // to the castle (y = Height - 1), as the level tables are written:
  //   .  empty        R B G P Y  a regular enemy of that colour
  //   F  fire         I  ice
  //   LR, LB …  a lightning enemy of the colour;  VR, VB …  a viking
  // A trailing * freezes the cell ("R*"). Bare enemies: the rules read only
  // the kind, the colour and the cell.
  void Layout(const std::vector<std::string>& rows) {
    int w = 0;
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) {
      std::istringstream in(row);
      std::vector<std::string> tokens;
      for (std::string t; in >> t;) tokens.push_back(t);
      w = static_cast<int>(tokens.size());
      cells.push_back(tokens);
    }
    const int h = static_cast<int>(rows.size());
    Build(w, h);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x)
        Place(x, h - 1 - r, cells[static_cast<size_t>(r)][static_cast<size_t>(x)]);
  }

  Enemy* Place(int x, int y, std::string token) {
    GridNode* node = grid->Grid(x, y);
    if (!token.empty() && token.back() == '*') {
      node->Frozen = true;
      token.pop_back();
    }
    if (token == ".") return nullptr;
    engine::GameObject* o =
        scene().CreateObject("Enemy_" + std::to_string(x) + "_" + std::to_string(y));
    o->transform().SetPosition(node->Position);
    Enemy* e = o->AddComponent<Enemy>();
    e->DependencyInjection(&assets, &gameplay);
    if (token == "F") {
      e->Type = EnemyType::Fire;
    } else if (token == "I") {
      e->Type = EnemyType::Ice;
    } else if (token.size() == 2 && (token[0] == 'L' || token[0] == 'V')) {
      e->Type = token[0] == 'L' ? EnemyType::Lighting : EnemyType::Viking;
      e->Color = testsupport::ColourOfLetter(token[1]);
    } else {
      e->Color = testsupport::ColourOfLetter(token[0]);
    }
    node->Enemy = e;
    return e;
  }

  GridNode* At(int x, int y) { return grid->Grid(x, y); }

  // "x,y x,y …" in list order.
  static std::string Cells(const std::vector<GridNode*>& nodes) {
    std::string out;
    for (const GridNode* n : nodes)
      out += (out.empty() ? "" : " ") + std::to_string(n->X) + "," + std::to_string(n->Y);
    return out;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(1.0 / 60);
  }
  // Runs frames until `seconds` of real time have passed.
  void Seconds(double seconds) {
    const double until = engine_.GetTime().realtime + seconds - 1e-9;
    while (engine_.GetTime().realtime < until) engine_.Tick(1.0 / 60);
  }

  // The configuration outlives the engine and its scene.
  AssetsConfiguration assets;
  GameplayConfiguration gameplay;
  LevelsConfiguration levels;
  std::shared_ptr<ColorSet> colours;
  std::shared_ptr<LevelData> level;
  engine::Engine engine_;
  std::unique_ptr<Barricade::Factory> barricades;
  GameManager* game = nullptr;
  ParticleManager* particles = nullptr;
  GridManager* grid = nullptr;
};

}  // namespace gridtest
