#include "grid/GridManager.h"

#include <cmath>

#include "core/AssetsConfiguration.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelsConfiguration.h"
#include "core/Messenger.h"
#include "grid/ParticleManager.h"
#include "persistence/GameData.h"

void GridManager::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<AssetsConfiguration>(), c.Resolve<LevelsConfiguration>(),
                      c.Resolve<GameplayConfiguration>(), c.Resolve<GameManager>(), c.Resolve<ParticleManager>(),
                      c.Resolve<Barricade::Factory>());
}

void GridManager::DependencyInjection(AssetsConfiguration* assets, LevelsConfiguration* levels,
                                      GameplayConfiguration* gameplay, GameManager* game,
                                      ParticleManager* particles, Barricade::Factory* factory) {
  assetsConfig = assets;
  levelConfig = levels;
  gameplayConfig = gameplay;
  gameManager = game;
  particleManager = particles;
  barricadeFactory = factory;
}

void GridManager::OnEnable() {
  Messenger::AddListener(Message::StartTutorial, this, &GridManager::StartTutorial, -10);
  Messenger::AddListener(Message::StartLevel, this, static_cast<void (GridManager::*)(Level*)>(&GridManager::GenerateGrid), -10);
  Messenger::AddListener(Message::LoadLevel, this,
                         static_cast<void (GridManager::*)(const GameData&)>(&GridManager::GenerateGrid), -10);
  Messenger::AddListener(Message::OnTap, this, &GridManager::FindNode, -10);
}

void GridManager::OnDisable() {
  Messenger::RemoveListener(Message::StartTutorial, this, &GridManager::StartTutorial);
  Messenger::RemoveListener(Message::StartLevel, this, static_cast<void (GridManager::*)(Level*)>(&GridManager::GenerateGrid));
  Messenger::RemoveListener(Message::LoadLevel, this,
                            static_cast<void (GridManager::*)(const GameData&)>(&GridManager::GenerateGrid));
  Messenger::RemoveListener(Message::OnTap, this, &GridManager::FindNode);
}

void GridManager::GenerateGrid(Level*) { Build(); }
// The saved barricades come from the progress record in Decorate.
void GridManager::GenerateGrid(const GameData&) { Build(); }
void GridManager::StartTutorial() { Build(); }

void GridManager::Build() {
  Level* level = gameManager->CurrentLevel;
  arrowsManager = level ? level->ArrowsManager : nullptr;
  const int w = levelConfig->GridSize.x;
  const int h = levelConfig->GridSize.y;
  Array2D<GridNode*> grid(w, h);
  std::vector<std::unique_ptr<GridNode>> made;
  made.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      engine::Vec3 position(static_cast<float>(x) - (static_cast<float>(w) - 1) * 0.5f, 0,
                            static_cast<float>(y) - (static_cast<float>(h) - 1) * 0.5f);
      made.push_back(std::make_unique<GridNode>(x, y, position));
      grid(x, y) = made.back().get();
    }
  }
  Grid = std::move(grid);
  nodes = std::move(made);
  Decorate();
}

void GridManager::Decorate() {
  const PlayerProgress& progress = gameManager->Progress;
  auto place = [this](GridNode* node) {
    Barricade* barricade = barricadeFactory->Create(assetsConfig->BarricadePrefab, node->Position,
                                                    engine::Quat(1, 0, 0, 0), &transform());
    node->Barricade = barricade;
    return barricade;
  };
  if (progress.IsLevelSaved && progress.GameData) {
    for (const BarricadeData& entry : progress.GameData->Barricades) place((*this)[entry.Index])->SetHP(entry.HP);
    return;
  }
  const LevelData* level = gameManager->CurrentLevelData.get();
  if (!level) return;
  for (int x = 0; x < Width(); ++x)
    for (int y = 0; y < Height(); ++y)
      if (level->HasBarricadeAt(x, y)) place(Grid(x, y));
}

// Filled in with the elimination sequence.
void GridManager::FindNode(Enemy*) {}

std::vector<GridNode*> GridManager::GridToList() const {
  return std::vector<GridNode*>(Grid.begin(), Grid.end());
}

int32_t GridManager::GetMaxColLength() const {
  int32_t best = 0;
  for (int x = 0; x < Width(); ++x) {
    int32_t count = 0;
    for (int y = 0; y < Height(); ++y)
      if (Grid(x, y)->Enemy) ++count;
    if (count > best) best = count;
  }
  return best;
}

int GridManager::SortNodes(const GridNode* a, const GridNode* b) const {
  if (a->Y != b->Y) return a->Y > b->Y ? -1 : 1;
  const float centre = (static_cast<float>(Width()) - 1) * 0.5f;
  const float da = std::fabs(static_cast<float>(a->X) - centre);
  const float db = std::fabs(static_cast<float>(b->X) - centre);
  if (da == db) return 0;
  return da > db ? -1 : 1;
}
