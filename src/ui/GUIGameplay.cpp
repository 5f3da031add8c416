/*
 * Turns game messages into HUD state. The start handlers set the counters and put the health bar
 * over the castle, attacks move the bar, and eliminations start countdown routines and queue
 * combos that Update announces singly. The counters are this object's own copies, while hit points
 * are read from the current level whenever they are shown. Injection has to come before Awake,
 * which reads the progress.
 */
#include "ui/GUIGameplay.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "core/ComboTier.h"
#include "core/GameManager.h"
#include "core/GameplayConfiguration.h"
#include "core/Level.h"
#include "core/LevelsConfiguration.h"
#include "core/ListenerSet.h"
#include "persistence/GameData.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/core/Container.h"
#include "platform/device/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

namespace {

// A world point as the main camera sees it, in screen pixels.
bool ScreenPointOf(engine::Vec3 world, engine::Vec3& screen) {
  // Without a main camera the output is left unwritten, so callers must test the result.
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  screen = camera->WorldToScreenPoint(world);
  return true;
}

void MoveTo(engine::Component& element, engine::Vec3 world) {
  engine::Vec3 screen;
  if (ScreenPointOf(world, screen))
    element.transform().SetPosition(engine::Vec3(screen.x, screen.y, 0.0f));
}

// Accepts null, so the delayed calls below can pass a weak reference that has expired in the
// meantime.
void SetActive(engine::Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

// Each tier up the count grows and the title's plate warms: red, purple, gold-orange.
constexpr float TIER_COUNT_SCALE[] = {1.0f, 1.0f, 1.12f, 1.25f};
// Indexed by tier level, like the count scales above; the two tables must stay the same length.
const engine::Vec4 TIER_PLATE[] = {{0.90f, 0.27f, 0.25f, 1},
                                   {0.90f, 0.27f, 0.25f, 1},
                                   {0.608f, 0.365f, 0.898f, 1},
                                   {1.0f, 0.427f, 0.0f, 1}};

bool IsShown(const engine::Component* component) {
  return component && component->gameObject().ActiveSelf();
}

}  // namespace

void GUIGameplay::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<LevelsConfiguration>(), c.Resolve<GameplayConfiguration>(),
                      c.Resolve<GameManager>());
}

void GUIGameplay::DependencyInjection(LevelsConfiguration* levels, GameplayConfiguration* gameplay,
                                      GameManager* game) {
  levelsConfig = levels;
  gameplayConfig = gameplay;
  gameManager = game;
}

void GUIGameplay::Awake() {
  if (!gameManager->Progress.TutorialDone) SetActive(Tutorial1, true);
  // The stored level counts from zero: progress 0 reads "Level 1".
  if (levelTMP) levelTMP->text = "Level " + std::to_string(gameManager->Progress.Level + 1);
}

// Both tutorial handlers hear each tap, and each returns at once unless its own frame is showing.
constinit const ListenerSet<GUIGameplay> GUIGameplay::LISTENERS{
    Listen<Message::StartTutorial, &GUIGameplay::HideGUI>(ListenerPriority::HUD),
    Listen<Message::StartLevel, &GUIGameplay::ShowEnemiesLeft>(ListenerPriority::HUD),
    Listen<Message::LoadLevel, &GUIGameplay::LoadEnemiesLeft>(ListenerPriority::HUD),
    Listen<Message::OnAttack, &GUIGameplay::UpdateSlider>(ListenerPriority::DEFAULT),
    Listen<Message::OnCombo, &GUIGameplay::UpdateEnemiesLeft>(ListenerPriority::DEFAULT),
    Listen<Message::OnTap, &GUIGameplay::HideTutorial1>(ListenerPriority::DEFAULT),
    Listen<Message::OnTap, &GUIGameplay::HideTutorial2>(ListenerPriority::DEFAULT),
    Listen<Message::ShowSecondTutorial, &GUIGameplay::ShowTutorial2>(ListenerPriority::DEFAULT),
};

void GUIGameplay::OnEnable() { LISTENERS.AddAll(this); }

void GUIGameplay::OnDisable() { LISTENERS.RemoveAll(this); }

// The castle's health bar stays readable: a frame that would come down over
// it moves up until it clears the bar.
void GUIGameplay::KeepAboveSlider(engine::Component& element) {
  auto* frame = element.GetComponent<engine::ui::RectTransform>();
  auto* bar = slider ? slider->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!frame || !bar) return;
  const engine::ui::Rect f = frame->ScreenRect(), b = bar->ScreenRect();
  // With the bar's top at 200 and the frame's bottom at 150, the lift is 200 + 8 - 150 = 58
  // pixels. Zero or less means the frame already clears the bar.
  const float lift = b.yMax() + SLIDER_CLEARANCE - f.yMin;
  // A frame entirely to the left or right of the bar cannot cover it and stays where it is.
  if (lift <= 0 || f.xMax() <= b.xMin || f.xMin >= b.xMax()) return;
  const engine::Vec3 at = element.transform().Position();
  element.transform().SetPosition(engine::Vec3(at.x, at.y + lift, at.z));
}

void GUIGameplay::PlaceSlider(Level* level) {
  // The shape is recorded only when the bar is really placed. Without a level it keeps its old
  // value, so LateUpdate tries again on the next frame.
  if (slider && level) {
    MoveTo(*slider, level->CastlePosition());
    sliderShape = engine::ui::Screen::Shape();
  }
  ShowHitPoints();
}

void GUIGameplay::LateUpdate() {
  // A negative shape means the bar has not been placed yet, and the start handlers do that first.
  if (sliderShape >= 0 && engine::ui::Screen::Shape() != sliderShape)
    PlaceSlider(gameManager->CurrentLevel);
}

void GUIGameplay::ShowHitPoints() {
  Level* level = gameManager->CurrentLevel;
  if (!hpTMP || !level) return;
  // Damage beyond the last hit point shows as 0, not as a negative number.
  hpTMP->text =
      std::to_string(std::max(level->CastleHP(), 0)) + "/" + std::to_string(levelsConfig->MaxHP);
}

// Start of the tutorial level: only the enemies' counter is set, and the parts hidden here come
// back in HideTutorial1.
void GUIGameplay::HideGUI() {
  enemiesLeft = levelsConfig->EnemiesToDefeat;
  if (enemiesLeft > 0 && enemiesPanel) enemiesPanel->SetActive(true);
  if (enemiesLeftTMP) enemiesLeftTMP->text = std::to_string(enemiesLeft);
  PlaceSlider(gameManager->CurrentLevel);
  for (engine::GameObject* part : UselessInTutorial)
    if (part) part->SetActive(false);
}

void GUIGameplay::ShowCounters(int32_t enemies, int32_t vikings, Level* level) {
  enemiesLeft = enemies;
  vikingsLeft = vikings;
  // Panels are only ever switched on here; a zero count leaves its panel in the state it already
  // had.
  if (enemiesLeft > 0 && enemiesPanel) enemiesPanel->SetActive(true);
  if (vikingsLeft > 0 && vikingsPanel) vikingsPanel->SetActive(true);
  if (enemiesLeftTMP) enemiesLeftTMP->text = std::to_string(enemiesLeft);
  if (vikingsLeftTMP) vikingsLeftTMP->text = std::to_string(vikingsLeft);
  PlaceSlider(level);
}

void GUIGameplay::ShowEnemiesLeft(Level* level) {
  ShowCounters(levelsConfig->EnemiesToDefeat, levelsConfig->VikingsToDefeat, level);
}

void GUIGameplay::LoadEnemiesLeft(const GameData& gameData) {
  ShowCounters(gameData.EnemiesLeft, gameData.VikingsLeft, gameManager->CurrentLevel);
  // Placing the bar moves it without setting its value, so a resumed castle's damage has to be
  // applied separately.
  UpdateSlider();
}

void GUIGameplay::ShowThreat(int32_t hits) {
  // Hiding the mark reads nothing else: it also runs while the scene is torn
  // down, when the game manager may already be gone.
  Level* level = hits > 0 ? gameManager->CurrentLevel : nullptr;
  const int32_t hp = level ? std::max(level->CastleHP(), 0) : 0;
  // Strikes beyond the remaining hit points cost nothing more: 3 hits on a castle with 2 left show
  // as 2.
  threat = std::clamp(hits, 0, hp);
  // With no threat the test stops before the configuration is read, which keeps the hiding path
  // free of other objects.
  const bool shown = threat > 0 && levelsConfig->MaxHP > 0;
  if (threatFill) {
    threatFill->gameObject().SetActive(shown);
    if (shown) {
      const float max = static_cast<float>(levelsConfig->MaxHP);
      // The anchors are shares of the parent's width. With 7 of 10 hit points and a threat of 2
      // the part spans 0.5 to 0.7, the end of the filled stretch.
      threatFill->SetAnchors(engine::Vec2(static_cast<float>(hp - threat) / max, 0.0f),
                             engine::Vec2(static_cast<float>(hp) / max, 1.0f));
    }
  }
  if (threatTMP) {
    threatTMP->gameObject().SetActive(shown);
    threatTMP->text = "-" + std::to_string(threat);
  }
}

void GUIGameplay::UpdateSlider() {
  // A clip still playing is left to finish, so hits in quick succession do not restart it.
  if (GUIAppearAnim && !GUIAppearAnim->IsPlaying()) GUIAppearAnim->Play(SLIDER_CLIP);
  if (gameManager->Progress.hapticOn) engine::Haptics::Pulse(engine::HapticStrength::Medium);
  Level* level = gameManager->CurrentLevel;
  ShowHitPoints();
  // A maximum of zero would make the division below meaningless.
  if (!slider || !level || levelsConfig->MaxHP == 0) return;
  const float health =
      static_cast<float>(level->CastleHP()) / static_cast<float>(levelsConfig->MaxHP);
  engine::ui::UITweens::DOValue(*slider, health, 0.1f);
}

bool GUIGameplay::UpdateEnemiesLeft(int32_t combo, int32_t vikingCount) {
  // Smaller combos still lower the counters but are not announced.
  if (combo >= gameplayConfig->MinComboToShow) comboQueue.push_back(combo);
  // The two countdowns run side by side at their own pace, and this call returns without waiting
  // for them.
  StartRoutine(EnemiesCountDown(combo));
  StartRoutine(VikingsCountDown(vikingCount));
  return true;
}

// The label swells while it counts and settles when done; a count that runs
// out early leaves it swollen.
engine::Routine GUIGameplay::EnemiesCountDown(int32_t n) {
  if (!enemiesLeftTMP) co_return;
  engine::Transform& label = enemiesLeftTMP->transform();
  // The swelling takes a hundredth of a second per enemy: 0.05 seconds for 5.
  if (n > 0) engine::Tweens::Scale(label, 1.5f, static_cast<float>(n) * 0.01f);
  for (int32_t i = 0; i < n; ++i) {
    // The count is shared, so routines from overlapping eliminations each take their part from it,
    // and this test keeps them from going below zero.
    if (enemiesLeft == 0) co_return;
    --enemiesLeft;
    enemiesLeftTMP->text = std::to_string(enemiesLeft);
    co_await engine::NextFrame();
  }
  engine::Tweens::Scale(label, 1.0f, static_cast<float>(n) * 0.01f);
}

engine::Routine GUIGameplay::VikingsCountDown(int32_t n) {
  if (!vikingsLeftTMP) co_return;
  engine::Transform& label = vikingsLeftTMP->transform();
  if (n > 0) engine::Tweens::Scale(label, 1.5f, static_cast<float>(n) * 0.01f);
  // Same scheme as the enemies' count, but each step lasts three frames: 4 vikings take 12 frames
  // before the label settles.
  for (int32_t i = 0; i < n; ++i) {
    if (vikingsLeft == 0) co_return;
    --vikingsLeft;
    vikingsLeftTMP->text = std::to_string(vikingsLeft);
    co_await engine::WaitFrames(3);
  }
  engine::Tweens::Scale(label, 1.0f, static_cast<float>(n) * 0.01f);
}

void GUIGameplay::Update() {
  // The routine's handle serves as the lock: while one announcement runs, later combos wait in the
  // queue and none is dropped.
  if (comboQueue.empty() || announcement.IsRunning() || !comboAnim) return;
  const int32_t combo = comboQueue.front();
  comboQueue.pop_front();
  announcement = StartRoutine(Announce(combo));
}

engine::Routine GUIGameplay::Announce(int32_t combo) {
  const ComboTier& tier = ComboTier::For(combo, *gameplayConfig);
  comboAnim->gameObject().SetActive(true);
  AudioManager::Play(Sound::Combo, tier.pitch);
  if (comboTMP) {
    comboTMP->text = "X" + std::to_string(combo);
    // Clamping keeps a level outside the table from reading past its ends.
    const float size = TIER_COUNT_SCALE[std::clamp(tier.level, 0, ComboTier::MEGA)];
    comboTMP->transform().SetLocalScale(engine::Vec3(size, size, 1.0f));
  }
  // A combo without a tier leaves the title text as it was.
  if (comboTitleTMP && tier.level != ComboTier::NONE) comboTitleTMP->text = tier.title;
  if (comboTitlePlate)
    comboTitlePlate->color = TIER_PLATE[std::clamp(tier.level, 0, ComboTier::MEGA)];
  // Named first: g++ 12 destroys a capturing lambda written inside co_await twice.
  auto finished = [anim = engine::Weak<engine::AnimationPlayer>(comboAnim)] {
    return !anim || !anim->IsPlaying();
  };
  // The routine stays alive until the clip ends, which is what holds back the next combo in
  // Update.
  co_await engine::WaitUntil(finished);
  comboAnim->gameObject().SetActive(false);
}

void GUIGameplay::HideTutorial1(Enemy*) {
  if (!IsShown(Tutorial1)) return;
  Tutorial1->Play(firstTutorialDisappearName);
  // The object may be destroyed during the one-second wait, so the callback holds it weakly.
  engine::Weak<engine::Animator> frame(Tutorial1);
  // Deactivating at once would cut off the disappear animation started above.
  engine::Tweens::DelayedCall(this, 1.0f, [frame] { SetActive(frame.Get(), false); });
  for (engine::GameObject* part : UselessInTutorial)
    if (part) part->SetActive(true);
  if (GUIAppearAnim) GUIAppearAnim->Play(APPEAR_AFTER_TUTORIAL_CLIP);
}

void GUIGameplay::ShowTutorial2(engine::Vec3 position) {
  if (!Tutorial2) return;
  SetActive(Tutorial2, true);
  // The world x is fixed at 0, so only the position's height and depth affect where the frame
  // goes.
  MoveTo(*Tutorial2, engine::Vec3(0.0f, position.y, position.z + 5.0f));
  // Has to follow MoveTo, because it measures the frame's rectangle at its new place.
  KeepAboveSlider(*Tutorial2);
  Tutorial2->Play(secTutorialAppearName);
}

void GUIGameplay::HideTutorial2(Enemy*) {
  if (!IsShown(Tutorial2)) return;
  Tutorial2->Play(secTutorialDisappearName);
  engine::Weak<engine::Animator> frame(Tutorial2);
  engine::Tweens::DelayedCall(this, 1.0f, [frame] { SetActive(frame.Get(), false); });
  // Reached only if the frame was showing, so ordinary taps do not mark the second tutorial as
  // seen.
  gameManager->Progress.ModIntroduced = true;
}
