// The game as a player sees it, in a real window (Xvfb when there is no
// display): five moments rendered to PNG in the build folder and each picture
// checked for what must be on it — the tutorial level after its first wave
// (counter, health bar, the hand at its enemy), a turn with a combo banner,
// the second tutorial (darkened field, hand at the modifier), and the win and
// lose popups with their big level button; and the largest level with the
// colour-blind shapes on, in phone and desktop window shapes, with the whole
// battlefield inside the window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bots/AutoPlayer.h"
#include "app/bots/TurnWatch.h"
#include "app/scenes/MainScene.h"
#include "app/templates/ScreenTemplates.h"
#include "core/ComboTier.h"
#include "core/ContentLoader.h"
#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "enemies/ColorMark.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "grid/GridManager.h"
#include "input/FirstTutorial.h"
#include "input/SecondTutorial.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/desktop/GlWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RgbaImage.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/ScratchDir.h"
#include "support/XvfbRerun.h"
#include "types/TemplateNames.h"
#include "ui/GUIGameplay.h"
#include "ui/GUIManager.h"
#include "ui/GUIResult.h"
#include "ui/LevelCards.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr const char* kChildFlag = "TAPFORT_SCREENS_UNDER_XVFB";
constexpr int kWidth = 540;
constexpr int kHeight = 960;

#define REQUIRE_DISPLAY() TESTSUPPORT_REQUIRE_DISPLAY(kChildFlag, "screens_")

float Luma(Vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
bool White(Vec4 c) { return c.r > 0.88f && c.g > 0.88f && c.b > 0.86f; }
bool Dark(Vec4 c) { return Luma(c) < 0.3f; }
bool Green(Vec4 c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
bool Gold(Vec4 c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; }
bool Orange(Vec4 c) { return c.r > 0.8f && c.g > 0.3f && c.g < 0.6f && c.b < 0.35f; }

// The share of the pixels of a screen rect (points, origin bottom-left)
// that pass a test.
float Share(const engine::RgbaImage& img, engine::ui::Rect r, const std::function<bool(Vec4)>& test,
            int screenWidth = kWidth) {
  const float scale = static_cast<float>(img.Width()) / static_cast<float>(screenWidth);
  int hits = 0, all = 0;
  for (int y = static_cast<int>(r.yMin * scale); y < static_cast<int>(r.yMax() * scale); ++y)
    for (int x = static_cast<int>(r.xMin * scale); x < static_cast<int>(r.xMax() * scale); ++x) {
      if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
      ++all;
      hits += test(img.At(x, img.Height() - 1 - y));
    }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

float MeanLuma(const engine::RgbaImage& img, engine::ui::Rect r) {
  float sum = 0;
  int all = 0;
  Share(img, r, [&](Vec4 c) {
    sum += Luma(c);
    ++all;
    return true;
  });
  return all ? sum / static_cast<float>(all) : 0.0f;
}

engine::ui::Rect Around(Vec2 center, float half) {
  return {center.x - half, center.y - half, half * 2, half * 2};
}

class GameScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Random::InitState(11);
  }
  void TearDown() override {
    Stop();
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }

  // Closes the window and the game, so that another can start.
  void Stop() {
    watch.reset();
    if (engine) engine->Scenes().UnloadAll();
    renderer.Release();  // while its context is still there
    window.Close();
    engine.reset();
    MessengerInternal::ResetForTesting();
    firstHand.reset();
    secondHand.reset();
  }

  // The index of the first level on the largest grid; -1 when none is.
  static int FirstLargestLevel() {
    ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
    if (!loader.Ok()) {
      ADD_FAILURE() << "the content does not load";
      return -1;
    }
    const auto& levels = loader.Content()->Levels->Levels;
    for (size_t i = 0; i < levels.size(); ++i)
      if (levels[i]->Level == TemplateNames::LEVEL_LARGE) return static_cast<int>(i);
    return -1;
  }

  // A window the pictures are taken in, and the picture's name.
  struct WindowShape {
    const char* name;
    int width, height;
  };

  // The game's own content (changed by `tune`), started from `progress` in a
  // hidden window, 540 x 960 unless told otherwise.
  void Start(const PlayerProgress& progress, const std::function<void(GameContent&)>& tune = {},
             int width = kWidth, int height = kHeight) {
    PlayerProgressHelper::SavePlayerProgress(progress);
    ContentLoader loader = ContentLoader::FromFolder(engine::Paths::ResourcesPath());
    ASSERT_TRUE(loader.Ok());
    if (tune) tune(*loader.Content());
    engine = std::make_unique<engine::Engine>();
    engine->SetScreenSize(width, height);
    engine::GlWindow::Options o;
    o.width = width;
    o.height = height;
    o.visible = false;
    o.resizable = false;
    std::string error;
    ASSERT_TRUE(window.Open(o, &error)) << error;
    window.Attach(*engine);
    ASSERT_TRUE(renderer.Init(&error)) << error;
    MainScene::Register(*engine, loader.Content());
    watch = std::make_unique<TurnWatch>(*engine);
    Messenger::AddListener<Message::ShowFirstTutorial>(
        this, [this](Vec3 p) { firstHand = p; }, 100);
    Messenger::AddListener<Message::ShowSecondTutorial>(
        this, [this](Vec3 p) { secondHand = p; }, 100);
    engine->Scenes().LoadSceneNow(MainScene::NAME);
  }

  // The game runs as in the window; pictures are rendered only when taken.
  void Frame() { engine->Tick(1.0 / 60.0); }
  engine::RgbaImage Render() {
    window.PollEvents();
    renderer.RenderEngine(*engine, window.FramebufferSize(), Vec2(window.WindowSize()));
    return renderer.ReadPixels();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void TapAt(Vec2 point) {
    engine::Input::FeedPointerDown(point);
    Frame();
    engine::Input::FeedPointerUp(point);
    Frame();
  }
  // A tap on an enemy of the largest cluster the grid accepts, as a player would.
  void TapBestCluster() {
    ASSERT_TRUE(RunUntil([this] { return watch->Settled(); }, 1200)) << "the board never settled";
    const int mask = watch->Game() ? (1 << 3) : 0;
    auto candidates = AutoPlayer::Candidates(*watch->Grid(), mask);
    ASSERT_FALSE(candidates.empty());
    auto point = AutoPlayer::AimAt(*candidates.front()->Enemy, mask);
    ASSERT_TRUE(point.has_value());
    const int turns = watch->Turns();
    TapAt(*point);
    ASSERT_EQ(watch->Turns(), turns + 1) << "the tap started no turn";
  }

  engine::RgbaImage Shot(const std::string& name) {
    engine::RgbaImage img = Render();
    const std::string path = std::string(TAPFORT_BUILD_DIR) + "/screens_" + name + ".png";
    EXPECT_TRUE(img.WritePng(path)) << path;
    return img;
  }

  GUIManager& Manager() {
    return *engine->Scenes().ActiveScene()->GetContainer()->Resolve<GUIManager>();
  }
  GUIScreen* Screen(GUIScreenType type) {
    for (GUIScreen* s : Manager().AllOpenedUIScreens())
      if (s && s->GUIScreenType == type) return s;
    return nullptr;
  }
  GUIGameplay& Hud() { return *Screen(GUIScreenType::Gameplay)->GetComponent<GUIGameplay>(); }
  engine::ui::Rect RectOf(const engine::Component* c) {
    return c->gameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
  }
  engine::ui::Rect RectOf(const engine::GameObject& o) {
    return o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
  }
  Vec2 ScreenOf(Vec3 world) {
    const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return Vec2(s.x, s.y);
  }

  // Not blank: many colours over the whole picture.
  static void ExpectRich(const engine::RgbaImage& img) {
    std::set<uint32_t> colours;
    for (int y = 0; y < img.Height(); y += 4)
      for (int x = 0; x < img.Width(); x += 4) {
        const Vec4 c = img.At(x, y);
        colours.insert(uint32_t(c.r * 31) << 10 | uint32_t(c.g * 31) << 5 | uint32_t(c.b * 31));
      }
    EXPECT_GT(colours.size(), 120u);
  }
  // The counters' pills and the health bar, where the HUD put them.
  void ExpectHud(const engine::RgbaImage& img) {
    GUIGameplay& hud = Hud();
    const engine::ui::Rect pill = RectOf(*hud.enemiesPanel);
    EXPECT_GT(pill.width, 100.0f);
    EXPECT_GT(Share(img, pill, Dark), 0.3f) << "the enemies pill";
    EXPECT_GT(Share(img, RectOf(hud.enemiesLeftTMP), White), 0.04f) << "the enemies count";
    const engine::ui::Rect bar = RectOf(hud.slider);
    EXPECT_GT(Share(img, bar, Green), 0.2f) << "the health bar";
    const Vec2 castle = ScreenOf(watch->Game()->CurrentLevel->CastlePosition());
    EXPECT_NEAR(bar.center().x, castle.x, 4.0f);
    EXPECT_NEAR(bar.yMax(), castle.y, 4.0f) << "hung from the point over the castle";
  }
  // The glove's white around a world point, at an enemy's head height.
  void ExpectHandAt(const engine::RgbaImage& img, Vec3 cell) {
    const Vec2 head = ScreenOf(cell + Vec3(0.0f, 1.4f, 0.0f));
    EXPECT_GT(Share(img, Around(head, 40.0f), White), 0.08f)
        << "the hand at " << head.x << "," << head.y;
    // A spot nearby, clear of the tutorial's cards, holds none of its white.
    GUIGameplay& hud = Hud();
    Vec2 away(0.0f);
    for (Vec2 step : {Vec2(0.0f, 160.0f), Vec2(160.0f, 0.0f), Vec2(-160.0f, 0.0f)}) {
      away = head + step;
      bool clear = true;
      for (const engine::Animator* card : {hud.Tutorial1, hud.Tutorial2})
        if (card && card->gameObject().ActiveInHierarchy() &&
            !RectOf(card).Intersect(Around(away, 40.0f)).Empty())
          clear = false;
      if (clear) break;
    }
    EXPECT_LT(Share(img, Around(away, 40.0f), White), 0.02f)
        << "and not all over (at " << away.x << "," << away.y << ")";
  }
  void ExpectPopup(const engine::RgbaImage& img, GUIScreenType type,
                   const std::function<bool(Vec4)>& accent, const std::string& level) {
    GUIScreen* popup = Screen(type);
    ASSERT_NE(popup, nullptr);
    engine::GameObject* button = popup->gameObject().FindChild(ScreenTemplates::LEVEL_BUTTON);
    const engine::ui::Rect r = RectOf(*button);
    EXPECT_GT(r.width, 250.0f) << "a big button";
    EXPECT_GT(Share(img, r, accent), 0.4f) << "the button's colour";
    EXPECT_GT(Share(img, r, White), 0.03f) << "the button's label";
    bool levelShown = false;
    for (auto* text : popup->gameObject().GetComponentsInChildren<engine::ui::Text>())
      levelShown = levelShown || text->text == level;
    EXPECT_TRUE(levelShown) << level;
    // The battlefield behind is dimmed (the grass at the left edge).
    EXPECT_GT(Share(img, {5, 430, 40, 60}, Dark), 0.9f);
  }

  testsupport::ScratchDir data;
  std::unique_ptr<engine::Engine> engine;
  engine::GlWindow window;
  engine::GlRenderer renderer;
  std::unique_ptr<TurnWatch> watch;
  std::optional<Vec3> firstHand, secondHand;
};

PlayerProgress Record(int32_t level, bool modIntroduced = true) {
  PlayerProgress p;
  p.Level = level;
  p.TutorialDone = level > 0;
  p.FirstTutorialShown = level > 0;
  p.ModIntroduced = modIntroduced;
  // Every first-time card seen, so none covers the board in these pictures.
  for (const LevelCards::Card& card : LevelCards::Cards()) p.Introduce(card.thing);
  return p;
}

TEST_F(GameScreenshots, TheTutorialLevelAfterItsFirstWave) {
  REQUIRE_DISPLAY();
  Start(PlayerProgress());
  ASSERT_TRUE(RunUntil([this] { return firstHand && watch->Settled(); }, 1200));
  Frames(20);
  const engine::RgbaImage img = Shot("tutorial");
  ExpectRich(img);
  ExpectHud(img);
  ExpectHandAt(img, *firstHand);
  EXPECT_GT(Share(img, RectOf(Hud().Tutorial1), White), 0.3f) << "the tutorial frame";
}

TEST_F(GameScreenshots, ATurnWithAComboBanner) {
  REQUIRE_DISPLAY();
  Start(Record(2), [](GameContent& c) { c.Gameplay->MinComboToShow = 2; });
  TapBestCluster();
  engine::AnimationPlayer* banner = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        banner = Hud().comboAnim;
        return banner->gameObject().ActiveSelf() && banner->Time() > 0.4f;
      },
      600));
  const engine::RgbaImage img = Shot("combo");
  ExpectRich(img);
  ExpectHud(img);
  EXPECT_GT(Share(img, RectOf(banner->gameObject()), Gold), 0.2f) << "the banner";
  EXPECT_EQ(Hud().comboTMP->text.substr(0, 1), "X");
}

// A combo of the top tier on the largest level, in a phone and a desktop
// window: the banner names the tier on its orange plate, the sparks fly over
// the tapped cell and the view is mid-shake. (The tiers start at 2 here, so
// the best cluster always earns the top one.)
TEST_F(GameScreenshots, ATopTierComboInAPhoneAndADesktopWindow) {
  REQUIRE_DISPLAY();
  const int largest = FirstLargestLevel();
  ASSERT_GE(largest, 0) << "no level uses the largest grid";
  for (const WindowShape& shape : {WindowShape{"mega_combo_360x800", 360, 800},
                                   WindowShape{"mega_combo_1280x720", 1280, 720}}) {
    SCOPED_TRACE(shape.name);
    engine::Random::InitState(11);
    Start(
        Record(largest),
        [](GameContent& c) {
          c.Gameplay->MinComboToShow = 2;
          c.Gameplay->MinComboForGreat = 2;
          c.Gameplay->MinComboForMega = 2;
        },
        shape.width, shape.height);
    TapBestCluster();
    engine::AnimationPlayer* banner = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
          banner = Hud().comboAnim;
          return banner->gameObject().ActiveSelf() && banner->Time() > 0.25f;
        },
        600));
    const engine::RgbaImage img = Shot(shape.name);
    ExpectRich(img);
    EXPECT_EQ(Hud().comboTitleTMP->text, ComboTier::Of(ComboTier::MEGA).title);
    EXPECT_GT(Share(img, RectOf(banner->gameObject()), Gold, shape.width), 0.2f) << "the banner";
    EXPECT_GT(Share(img, RectOf(Hud().comboTitlePlate), Orange, shape.width), 0.3f)
        << "the top tier's plate";
    engine::GameObject* burst = engine->Scenes().ActiveScene()->Find(TemplateNames::COMBO_BURST);
    ASSERT_NE(burst, nullptr) << "the sparks";
    EXPECT_GT(burst->GetComponentInChildren<engine::ParticleSystem>()->ParticleCount(), 0);
    Stop();
  }
}

TEST_F(GameScreenshots, TheSecondTutorial) {
  REQUIRE_DISPLAY();
  Start(Record(1, false), [](GameContent& c) { c.Gameplay->MinComboForModifier = 2; });
  ASSERT_TRUE(RunUntil([this] { return watch->Settled(); }, 1200));
  const engine::RgbaImage before = Render();
  TapBestCluster();
  ASSERT_TRUE(RunUntil([this] { return secondHand.has_value(); }, 900)) << "no modifier came";
  Frames(30);
  const engine::RgbaImage img = Shot("second_tutorial");
  ExpectRich(img);
  ExpectHud(img);
  ExpectHandAt(img, *secondHand);
  EXPECT_GT(Share(img, RectOf(Hud().Tutorial2), White), 0.3f) << "the tutorial frame";
  // The veil darkens the road between the queues.
  const engine::ui::Rect road{258, 560, 24, 200};
  EXPECT_LT(MeanLuma(img, road), 0.6f * MeanLuma(before, road));
}

TEST_F(GameScreenshots, TheWinPopup) {
  REQUIRE_DISPLAY();
  Start(Record(3), [](GameContent& c) { c.Levels->Levels[3]->EnemiesToDefeat = 2; });
  TapBestCluster();
  ASSERT_TRUE(RunUntil([this] { return Screen(GUIScreenType::GameoverWin) != nullptr; }, 600));
  Frames(50);
  const engine::RgbaImage img = Shot("win");
  ExpectRich(img);
  ExpectPopup(img, GUIScreenType::GameoverWin, Green, "Level 4");
}

TEST_F(GameScreenshots, TheLosePopup) {
  REQUIRE_DISPLAY();
  Start(Record(4), [](GameContent& c) {
    c.Levels->MaxHP = 1;
    c.Levels->Levels[4]->StartHeight = 7;  // a full grid: the front row strikes at once
  });
  TapBestCluster();
  ASSERT_TRUE(RunUntil([this] { return Screen(GUIScreenType::GameoverLose) != nullptr; }, 900));
  Frames(50);
  const engine::RgbaImage img = Shot("lose");
  ExpectRich(img);
  ExpectPopup(img, GUIScreenType::GameoverLose, Orange, "Level 5");
}

bool Cream(Vec4 c) { return c.r > 0.95f && c.g > 0.92f && c.b > 0.83f && c.b < 0.95f; }

// The siege's screens in a phone's and a desktop's window: a level's goal
// card, the enemies marked to strike next, a one-star and a three-star win,
// a loss, and every first-time card. Each picture is checked for what it
// must show.
TEST_F(GameScreenshots, TheSiegeScreensOnAPhoneAndADesktop) {
  REQUIRE_DISPLAY();
  for (Vec2 size : {Vec2(360, 800), Vec2(1280, 720)}) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(tag);
    auto cards = [this] { return Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>(); };

    // The goal card of a hard level, as the first wave runs in.
    Start(Record(9), {}, w, h);
    Frames(20);
    ASSERT_TRUE(cards()->GoalShown());
    engine::RgbaImage img = Shot("goal_" + tag);
    EXPECT_GT(Share(img, RectOf(*cards()->goalCard), Cream, w), 0.5f) << "the goal card";
    EXPECT_GT(Share(img, RectOf(*cards()->hardBadge), Orange, w) +
                  Share(
                      img, RectOf(*cards()->hardBadge), [](Vec4 c) { return c.r > 0.8f; }, w),
              0.4f)
        << "the hard badge";
    Stop();

    // A full grid: the front row is marked.
    Start(
        Record(3),
        [](GameContent& c) {
          LevelData& level = *c.Levels->Levels[3];
          level.StartHeight = level.Decorations.GridSize().y;
          level.ClearDecorations();
        },
        w, h);
    ASSERT_TRUE(RunUntil(
        [this] {
          return watch->Settled() &&
                 !Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>()->GoalShown();
        },
        1200));
    Frames(5);
    img = Shot("marked_" + tag);
    GridManager& grid = *watch->Grid();
    // Each mark shows: with it taken away the cell's square reads otherwise.
    std::vector<Enemy*> front;
    for (int x = 0; x < grid.Width(); ++x) {
      Enemy* e = grid.Grid(x, grid.Height() - 1)->Enemy;
      ASSERT_TRUE(e && e->ThreatShown());
      front.push_back(e);
    }
    for (Enemy* e : front) e->ShowThreat(false);
    const engine::RgbaImage unmarked = Render();
    int marked = 0;
    for (Enemy* e : front) {
      const Vec2 at = ScreenOf(e->transform().Position());
      const float half = 0.45f * std::abs(ScreenOf(Vec3(1, 0, 0)).x - ScreenOf(Vec3(0, 0, 0)).x);
      auto red = [](Vec4 c) { return c.r > 0.7f && c.g < 0.35f && c.b < 0.35f; };
      marked +=
          Share(img, Around(at, half), red, w) > Share(unmarked, Around(at, half), red, w) + 0.05f;
    }
    EXPECT_EQ(marked, grid.Width()) << marked << " marks seen";
    Stop();

    // Wins with three stars and with one.
    for (int hp : {10, 2}) {
      Start(
          Record(3), [](GameContent& c) { c.Levels->Levels[3]->EnemiesToDefeat = 2; }, w, h);
      ASSERT_TRUE(RunUntil([this] { return watch->Settled(); }, 1200));
      watch->Game()->CurrentLevel->SetCastleHP(hp);
      TapBestCluster();
      ASSERT_TRUE(RunUntil([this] { return Screen(GUIScreenType::GameoverWin) != nullptr; }, 600));
      Frames(110);
      const int stars = hp == 10 ? 3 : 1;
      img = Shot(std::to_string(stars) + "star_" + tag);
      auto* result = Screen(GUIScreenType::GameoverWin)->GetComponentInChildren<GUIResult>();
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(result->StarsShown(), stars);
      for (size_t i = 0; i < result->stars.size(); ++i) {
        const float gold = Share(img, RectOf(result->stars[i]->gameObject()), Gold, w);
        EXPECT_EQ(gold > 0.15f, static_cast<int>(i) < (stars == 1 ? 1 : 3))
            << "star " << i << " gold " << gold;
      }
      Stop();
    }

    // A loss: what was left.
    Start(
        Record(4),
        [](GameContent& c) {
          c.Levels->MaxHP = 1;
          c.Levels->Levels[4]->StartHeight = 7;
          c.Levels->Levels[4]->ClearDecorations();
        },
        w, h);
    TapBestCluster();
    ASSERT_TRUE(RunUntil([this] { return Screen(GUIScreenType::GameoverLose) != nullptr; }, 900));
    Frames(50);
    img = Shot("loss_" + tag);
    auto* lost = Screen(GUIScreenType::GameoverLose)->GetComponentInChildren<GUIResult>();
    ASSERT_NE(lost, nullptr);
    EXPECT_NE(lost->messageTMP->text.find(" to go"), std::string::npos);
    EXPECT_GT(Share(img, RectOf(lost->messageTMP), Dark, w), 0.02f) << "its words";
    Stop();

    // Each first-time card, on a level that has the thing.
    struct Intro {
      const char* thing;
      int level;
      std::function<void(GameContent&)> tune;
    };
    const Intro intros[] = {
        {"Barricades", 3, {}},
        {"Vikings", 20, {}},  // Level_21: the stretch of vikings in the narrows
        {"FourColours", 8, {}},
        {"FiveColours", 3,
         [](GameContent& c) {
           for (const auto& level : c.Levels->Levels)
             if (level->ColorSet->ColorsCount() == 5)
               c.Levels->Levels[3]->ColorSet = level->ColorSet;
         }},
        {"Fire", 3, {}},
        {"Lightning", 3, {}},
        {"Ice", 3, {}},
    };
    for (const Intro& intro : intros) {
      SCOPED_TRACE(intro.thing);
      PlayerProgress p = Record(intro.level);
      p.Introduced.erase(std::find(p.Introduced.begin(), p.Introduced.end(), intro.thing));
      const bool special =
          intro.tune == nullptr && intro.level == 3 && std::string(intro.thing) != "Barricades";
      Start(p, intro.tune, w, h);
      ASSERT_TRUE(RunUntil([&] { return watch->Settled() && !cards()->GoalShown(); }, 1200));
      if (special) {
        // Turn a grid enemy into the kind, as a combo would, and let a turn show it.
        const EnemyType kind = std::string(intro.thing) == "Fire"        ? EnemyType::Fire
                               : std::string(intro.thing) == "Lightning" ? EnemyType::Lighting
                                                                         : EnemyType::Ice;
        watch->Grid()->GetRandomEnemy()->ChangeType(kind);
        Messenger::Broadcast<Message::LockInput>(true);
        Messenger::Broadcast<Message::LockInput>(false);
      }
      Frames(20);
      ASSERT_EQ(cards()->CardShown(), intro.thing);
      img = Shot(std::string("card_") + intro.thing + "_" + tag);
      EXPECT_GT(Share(img, RectOf(*cards()->introCard), Cream, w), 0.4f) << "the card";
      EXPECT_GT(Share(img, RectOf(cards()->introText), Dark, w), 0.004f) << "its words";
      Stop();
    }
  }
}

// The eight corners of the world box around every renderer under `object`.
std::vector<Vec3> BoxCorners(const engine::GameObject& object) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mesh& mesh = *r->GetMesh();
    const glm::mat4 world = r->transform().LocalToWorldMatrix();
    for (int c = 0; c < 8; ++c) {
      const Vec3 local(c & 1 ? mesh.BoundsMax().x : mesh.BoundsMin().x,
                       c & 2 ? mesh.BoundsMax().y : mesh.BoundsMin().y,
                       c & 4 ? mesh.BoundsMax().z : mesh.BoundsMin().z);
      const Vec3 p = Vec3(world * glm::vec4(local, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  std::vector<Vec3> corners;
  for (int c = 0; c < 8; ++c)
    corners.emplace_back(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
  return corners;
}

// The largest level, colour-blind shapes on, in two phone and two desktop
// window shapes: every cell's corners, both ends of every queue (an enemy's
// feet and head) and the castle's box project inside the window, and the
// picture shows the battlefield with the badges drawn on the enemies.
TEST_F(GameScreenshots, TheLargestLevelWithShapesInEveryWindowShape) {
  REQUIRE_DISPLAY();
  const int largest = FirstLargestLevel();
  ASSERT_GE(largest, 0) << "no level uses the largest grid";

  const WindowShape shapes[] = {{"large_360x800", 360, 800},
                                {"large_540x960", 540, 960},
                                {"large_1280x720", 1280, 720},
                                {"large_1920x1080", 1920, 1080}};
  for (const WindowShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    engine::Random::InitState(11);
    PlayerProgress progress = Record(largest);
    progress.colorBlindShapes = true;
    Start(progress, {}, shape.width, shape.height);
    ASSERT_TRUE(RunUntil([this] { return watch->Settled(); }, 1200)) << "the board never settled";
    ASSERT_TRUE(RunUntil(
        [this] {
          return !Screen(GUIScreenType::Gameplay)->GetComponent<LevelCards>()->GoalShown();
        },
        200))
        << "the goal card stays";
    Frames(10);
    const engine::RgbaImage img = Shot(shape.name);
    ASSERT_EQ(img.Width(), shape.width);
    ASSERT_EQ(img.Height(), shape.height);

    // What must be on screen, in world space.
    std::vector<std::pair<std::string, Vec3>> mustSee;
    GridManager& grid = *watch->Grid();
    ASSERT_EQ(grid.Width(), 7);
    ASSERT_EQ(grid.Height(), 10);
    for (GridNode* node : grid.GridToList())
      for (Vec3 d :
           {Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, -0.5f), Vec3(-0.5f, 0, 0.5f), Vec3(0.5f, 0, 0.5f)})
        mustSee.emplace_back("cell " + std::to_string(node->X) + "," + std::to_string(node->Y),
                             node->Position + d);
    auto* enemies = engine->Scenes().ActiveScene()->FindObjectOfType<EnemyManager>();
    ASSERT_NE(enemies, nullptr);
    ASSERT_FALSE(enemies->WaitQueues.empty());
    // The queues' heads (their tails may run off the top of a narrow phone).
    for (const WaitQueue& queue : enemies->WaitQueues)
      for (Vec3 d :
           {Vec3(-0.4f, 0, 0), Vec3(0.4f, 0, 0), Vec3(-0.4f, 1.4f, 0), Vec3(0.4f, 1.4f, 0)})
        mustSee.emplace_back("queue " + std::to_string(queue.ID) + " head",
                             queue.SlotPosition(0) + d);
    engine::GameObject* castle = watch->Game()->CurrentLevel->gameObject().FindChild("Castle");
    ASSERT_NE(castle, nullptr);
    // The castle's wall across the grid's width: the top of its front.
    engine::GameObject* wall = castle->FindChild("Wall");
    ASSERT_NE(wall, nullptr);
    for (Vec3 corner : BoxCorners(*wall))
      if (corner.y > 1.0f && corner.z < castle->transform().Position().z + 0.1f)
        mustSee.emplace_back("castle wall",
                             Vec3(std::clamp(corner.x, -3.5f, 3.5f), corner.y, corner.z));
    for (const auto& [what, world] : mustSee) {
      const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
      EXPECT_TRUE(s.x >= 0 && s.x <= shape.width && s.y >= 0 && s.y <= shape.height && s.z > 0)
          << what << " (" << world.x << ", " << world.y << ", " << world.z << ") at " << s.x << ", "
          << s.y;
    }

    // The picture: a rich frame, and the badges drawn: with the switch
    // turned off the chests of most coloured enemies on the grid lose their
    // dark discs (a few may hide behind the row in front).
    ExpectRich(img);
    struct Badge {
      Vec2 at;
      float radius;
    };
    std::vector<Badge> badges;
    for (GridNode* node : grid.GridToList()) {
      const Enemy* enemy = node->Enemy;
      if (!enemy || enemy->IsGray()) continue;
      const auto* mark = enemy->gameObject().GetComponent<ColorMark>();
      engine::GameObject* badge = enemy->gameObject().FindChild("ColorMark");
      ASSERT_TRUE(mark && badge);
      EXPECT_TRUE(mark->Shown()) << "cell " << node->X << "," << node->Y;
      const Vec3 centre = badge->transform().Position();
      const Vec2 at = ScreenOf(centre);
      badges.push_back(
          {at, glm::length(ScreenOf(centre + Vec3(ColorMark::BADGE_SIZE * 0.5f, 0, 0)) - at)});
    }
    EXPECT_GE(badges.size(), 7u) << "the level starts with enemies on the grid";
    watch->Game()->Progress.colorBlindShapes = false;
    Frame();
    const engine::RgbaImage plain = Render();
    size_t drawn = 0;
    for (const Badge& b : badges) {
      const float on = Share(img, Around(b.at, b.radius), Dark, shape.width);
      const float off = Share(plain, Around(b.at, b.radius), Dark, shape.width);
      drawn += on > off + 0.08f;
    }
    EXPECT_GE(drawn * 10, badges.size() * 7) << drawn << " of " << badges.size() << " badges seen";
    Stop();
  }
}

}  // namespace
