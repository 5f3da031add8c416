#include "app/templates/ScreenTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/templates/ScreenParts.h"
#include "app/templates/SettingsTemplates.h"
#include "audio/AudioManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "types/TemplateNames.h"
#include "ui/CastleThreat.h"
#include "ui/GUIAnimatedPanel.h"
#include "ui/GUIGameplay.h"
#include "ui/GUILevel.h"
#include "ui/GUIManager.h"
#include "ui/GUIResult.h"
#include "ui/GUIScreen.h"
#include "ui/IdleHint.h"
#include "ui/KIV_HideForAds.h"
#include "ui/KIV_SafeAreaPanel.h"
#include "ui/LandscapePlacement.h"
#include "ui/LevelButton.h"
#include "ui/LevelCards.h"
#include "ui/LevelStars.h"
#include "ui/PauseHotkeys.h"

// The palette, the engine's names and the pieces every screen is built of.
using namespace screenparts;

namespace {

// A stick-figure badge: head and body, in a colour; with a horned helmet for
// the vikings.
void FigureIcon(GameObject& parent, Vec4 color, bool helmet) {
  RectTransform* icon =
      Rect(parent, "Icon", Vec2(0.0f, 0.5f), Vec2(62.0f, 0.0f), Vec2(92.0f), Vec2(0.5f));
  Paint(*Rect(icon->gameObject(), "Disc", Vec2(0.5f), Vec2(0.0f), Vec2(92.0f)), kCream,
        Image::Shape::Circle);
  Paint(*Rect(icon->gameObject(), "Body", Vec2(0.5f), Vec2(0.0f, -22.0f), Vec2(44.0f, 38.0f)),
        color, Image::Shape::RoundedRectangle, 16);
  Paint(*Rect(icon->gameObject(), "Head", Vec2(0.5f), Vec2(0.0f, 14.0f), Vec2(34.0f)), color,
        Image::Shape::Circle);
  if (helmet) {
    Paint(*Rect(icon->gameObject(), "HornL", Vec2(0.5f), Vec2(-22.0f, 28.0f), Vec2(12.0f, 22.0f)),
          kCream, Image::Shape::RoundedRectangle, 6);
    Paint(*Rect(icon->gameObject(), "HornR", Vec2(0.5f), Vec2(22.0f, 28.0f), Vec2(12.0f, 22.0f)),
          kCream, Image::Shape::RoundedRectangle, 6);
    Paint(*Rect(icon->gameObject(), "Helmet", Vec2(0.5f), Vec2(0.0f, 22.0f), Vec2(40.0f, 20.0f)),
          Vec4(0.62f, 0.64f, 0.70f, 1.0f), Image::Shape::RoundedRectangle, 9);
  }
}

// A counter pill: badge on the left, bold number on the right. Hidden until
// a level needs it.
Text* CounterPanel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                   Vec2 pivot, Vec4 color, bool helmet, GameObject*& panel) {
  const Vec2 size(300.0f, 116.0f);
  RectTransform* rt = Rect(parent, name, anchor, position, size, pivot);
  DropShadow(rt->gameObject(), Vec2(0.5f), Vec2(0.0f), size, 58);
  Image* back =
      Paint(*Stretched(rt->gameObject(), "Back"), kPill, Image::Shape::RoundedRectangle, 58);
  Outline(*back, 4, kPillRim);
  FigureIcon(rt->gameObject(), color, helmet);
  RectTransform* number =
      Rect(rt->gameObject(), "Count", Vec2(0.0f, 0.5f), Vec2(200.0f, 0.0f), Vec2(170.0f, 100.0f));
  // Its pivot is its centre, so the count swells in place.
  Text* label = Shadowed(Label(number->gameObject(), "Label", "0", 70, kWhite));
  panel = &rt->gameObject();
  panel->SetActive(false);
  return label;
}

engine::ui::CanvasGroup* Group(GameObject& object) {
  return object.AddComponent<engine::ui::CanvasGroup>();
}

// The castle's health bar: a heart and a green bar in a dark rounded frame,
// the hit points left written over it.
engine::ui::Slider* HealthBar(GameObject& canvas, GUIGameplay& hud) {
  const Vec2 size(380.0f, 58.0f);
  // Hung from its top edge: the HUD puts that on the point over the castle,
  // so the bar covers the castle and not the front row before it.
  RectTransform* rt = Rect(canvas, ScreenTemplates::HEALTH_BAR, Vec2(0.0f), Vec2(540.0f, 300.0f),
                           size, Vec2(0.5f, 1.0f));
  Paint(*Rect(rt->gameObject(), "Shadow", Vec2(0.5f), Vec2(0.0f, -6.0f), size), kShadow,
        Image::Shape::RoundedRectangle, 29);
  Image* frame =
      Paint(*Stretched(rt->gameObject(), "Frame"), kInk, Image::Shape::RoundedRectangle, 29);
  Outline(*frame, 4, Vec4(1.0f, 1.0f, 1.0f, 0.85f));

  RectTransform* area = Stretched(rt->gameObject(), "FillArea");
  area->SetOffsetMin(Vec2(64.0f, 12.0f));
  area->SetOffsetMax(Vec2(-14.0f, -12.0f));
  Paint(*Stretched(area->gameObject(), "Track"), Vec4(0.30f, 0.10f, 0.12f, 1.0f),
        Image::Shape::RoundedRectangle, 17);
  RectTransform* fill = Stretched(area->gameObject(), "Fill");
  Paint(*fill, kHealth, Image::Shape::RoundedRectangle, 17);
  RectTransform* gloss =
      Rect(fill->gameObject(), "Gloss", Vec2(0.5f, 1.0f), Vec2(0.0f, -7.0f), Vec2(0.0f, 8.0f));
  gloss->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
  gloss->SetOffsetMin(Vec2(8.0f, -14.0f));
  gloss->SetOffsetMax(Vec2(-8.0f, -6.0f));
  Paint(*gloss, Vec4(1.0f, 1.0f, 1.0f, 0.35f), Image::Shape::RoundedRectangle, 4);

  RectTransform* heart =
      Rect(rt->gameObject(), "Heart", Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(76.0f));
  Paint(*heart, kEnemyRed, Image::Shape::Circle);
  Outline(*heart->gameObject().GetComponent<Image>(), 4, kWhite);
  Shadowed(Label(heart->gameObject(), "Glyph", "\u2665", 46, kWhite));

  // The hit points the next strikes would take: the end of the fill, in the
  // red of an enemy, and their count beside the bar.
  RectTransform* threat = Stretched(area->gameObject(), "Threat");
  Image* threatFace =
      Paint(*threat, Vec4(0.98f, 0.22f, 0.16f, 1.0f), Image::Shape::RoundedRectangle, 17);
  Outline(*threatFace, 3, kWhite);
  threat->gameObject().SetActive(false);
  hud.threatFill = threat;
  RectTransform* cost = Rect(rt->gameObject(), "ThreatCount", Vec2(1.0f, 0.5f), Vec2(58.0f, 0.0f),
                             Vec2(100.0f, 58.0f));
  hud.threatTMP = Shadowed(Label(cost->gameObject(), "Label", "-1", 44, kEnemyRed), 5, kWhite);
  hud.threatTMP->gameObject().SetActive(false);

  RectTransform* number = Stretched(area->gameObject(), "HitPoints");
  hud.hpTMP = Shadowed(Label(number->gameObject(), "Label", "10/10", 38, kWhite), 4, kInk);

  auto* slider = rt->gameObject().AddComponent<engine::ui::Slider>();
  slider->interactable = false;
  slider->transition = engine::ui::Selectable::Transition::None;
  slider->SetFillRect(fill);
  slider->SetValue(1.0f);
  return slider;
}

// The tier's title ("COMBO!" … "MEGA COMBO!") over a big "X5" on a golden
// ribbon; pops in, holds, floats away. The title's plate is wide enough for
// the longest title.
void ComboBanner(GameObject& canvas, GUIGameplay& hud) {
  RectTransform* rt = Rect(canvas, ScreenTemplates::COMBO_BANNER, Vec2(0.5f, 0.66f), Vec2(0.0f),
                           Vec2(520.0f, 240.0f));
  GameObject& banner = rt->gameObject();
  auto* group = Group(banner);
  RectTransform* ribbon =
      Rect(banner, "Ribbon", Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(480.0f, 150.0f));
  Paint(*Rect(ribbon->gameObject(), "Shadow", Vec2(0.5f), Vec2(0.0f, -10.0f), Vec2(480.0f, 150.0f)),
        kShadow, Image::Shape::RoundedRectangle, 75);
  Image* face =
      Paint(*Stretched(ribbon->gameObject(), "Face"), kGold, Image::Shape::RoundedRectangle, 75);
  Outline(*face, 8, kWhite);
  RectTransform* band =
      Rect(ribbon->gameObject(), "Band", Vec2(0.5f, 0.0f), Vec2(0.0f, 16.0f), Vec2(430.0f, 40.0f));
  Paint(*band, Vec4(kGoldDark.r, kGoldDark.g, kGoldDark.b, 0.35f), Image::Shape::RoundedRectangle,
        20);
  hud.comboTMP = Shadowed(Label(ribbon->gameObject(), "Count", "X3", 112, kWhite), 6, kGoldDark);
  RectTransform* title =
      Rect(banner, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -18.0f), Vec2(440.0f, 70.0f));
  Image* titleBack = Paint(*title, kEnemyRed, Image::Shape::RoundedRectangle, 35);
  Outline(*titleBack, 5, kWhite);
  hud.comboTitlePlate = titleBack;
  hud.comboTitleTMP = Shadowed(Label(title->gameObject(), "Label", "COMBO!", 48, kWhite));

  auto* anim = banner.AddComponent<engine::AnimationPlayer>();
  engine::AnimationClip clip;
  clip.name = "Combo";
  clip.length = 1.1f;
  clip.sampled = [rt, group](float, float n) {
    float scale = 1.0f;
    if (n < 0.18f)
      scale = 0.3f + 0.95f * engine::EaseValue(engine::Ease::OutBack, n / 0.18f);
    else if (n < 0.3f)
      scale = 1.25f - 0.25f * engine::EaseValue(engine::Ease::InOutQuad, (n - 0.18f) / 0.12f);
    const float leave = std::clamp((n - 0.78f) / 0.22f, 0.0f, 1.0f);
    group->alpha = 1.0f - leave;
    rt->transform().SetLocalScale(
        engine::Vec3(scale * (1.0f + 0.1f * leave), scale * (1.0f + 0.1f * leave), 1.0f));
  };
  anim->AddClip(clip);
  hud.comboAnim = anim;
  banner.SetActive(false);
}

// A tutorial frame: a rounded card with a line of advice, animated by its
// controller's appear and disappear states.
constexpr Vec2 TUTORIAL_FRAME_SIZE(900.0f, 170.0f);

engine::Animator* TutorialFrame(GameObject& parent, const std::string& name, Vec2 anchor,
                                Vec2 position, const std::string& text, const std::string& appear,
                                const std::string& disappear) {
  const Vec2 size = TUTORIAL_FRAME_SIZE;
  RectTransform* rt = Rect(parent, name, anchor, position, size);
  GameObject& frame = rt->gameObject();
  Group(frame);
  // The shadow and the face follow the frame's size, which landscape changes.
  RectTransform* shadow = Stretched(frame, "Shadow");
  shadow->SetOffsetMin(Vec2(0.0f, -10.0f));
  shadow->SetOffsetMax(Vec2(0.0f, -10.0f));
  Paint(*shadow, kShadow, Image::Shape::RoundedRectangle, 48);
  Image* face = Paint(*Stretched(frame, "Face"), kCream, Image::Shape::RoundedRectangle, 48);
  Outline(*face, 6, kGold);
  RectTransform* line = Stretched(frame, "Text");
  line->SetOffsetMin(Vec2(40.0f, 10.0f));
  line->SetOffsetMax(Vec2(-40.0f, -10.0f));
  Text* label = Label(line->gameObject(), "Label", text, 50, kInk);
  label->wrap = true;

  auto* animator = frame.AddComponent<engine::Animator>();
  animator->AddState({appear, 0.45f, false, "", 0, ""});
  animator->AddState({disappear, 0.35f, false, "", 0, ""});
  auto* pose = frame.AddComponent<GUIAnimatedPanel>();
  pose->appearStates = {appear};
  pose->disappearStates = {disappear};
  frame.SetActive(false);
  return animator;
}

// Two bars in a dark disc beside the gear: the pause menu for touch screens,
// which have no Esc.
void PauseButton(GameObject& parent, PauseHotkeys& pause) {
  const Vec2 size(ScreenTemplates::ROUND_BUTTON);
  RectTransform* rt =
      Rect(parent, ScreenTemplates::PAUSE_BUTTON, Vec2(1.0f, 1.0f),
           Vec2(-ScreenTemplates::TOP_MARGIN - ScreenTemplates::ROUND_BUTTON - 20.0f,
                -ScreenTemplates::ROUND_BUTTONS_TOP),
           size, Vec2(1.0f, 1.0f));
  GameObject& g = rt->gameObject();
  DropShadow(g, Vec2(0.5f), Vec2(0.0f), size, 60);
  Image* face = Paint(*Stretched(g, "Face"), kPill, Image::Shape::Circle, 0, true);
  Outline(*face, 5, kPillRim);
  for (float x : {-15.0f, 15.0f})
    Paint(*Rect(g, "Bar", Vec2(0.5f), Vec2(x, 0.0f), Vec2(16.0f, 50.0f)), kWhite,
          Image::Shape::RoundedRectangle, 5);
  auto* button = g.AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(face);
  PauseHotkeys* opener = &pause;
  button->onClick.AddListener([opener] {
    AudioManager::Play(Sound::Click);
    opener->OpenPauseMenu();
  });
}

// A cream card with a golden rim, decoration only: taps pass to the board.
GameObject& CardFace(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, Vec2 pivot) {
  RectTransform* rt = Rect(parent, name, anchor, position, size, pivot);
  GameObject& card = rt->gameObject();
  // The shadow follows the card's size, also when it is laid out again.
  RectTransform* shadow = Stretched(card, "Shadow");
  shadow->SetOffsetMin(Vec2(0.0f, -10.0f));
  shadow->SetOffsetMax(Vec2(0.0f, -10.0f));
  Paint(*shadow, kShadow, Image::Shape::RoundedRectangle, 44);
  Image* face = Paint(*Stretched(card, "Face"), kCream, Image::Shape::RoundedRectangle, 44);
  Outline(*face, 6, kGold);
  return card;
}

// The level's goal at its start (in the middle, while the first wave runs
// in), and the first-time cards of new things (under the top bar, over the
// queues).
void LevelCardsParts(GameObject& root, GameObject& safe) {
  auto* cards = root.AddComponent<LevelCards>();
  GameObject& goal = CardFace(safe, ScreenTemplates::GOAL_CARD, Vec2(0.5f), Vec2(0.0f, 80.0f),
                              Vec2(820.0f, 340.0f), Vec2(0.5f));
  cards->goalTitle =
      Label(Rect(goal, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -100.0f), Vec2(760.0f, 110.0f))
                ->gameObject(),
            "Label", "Level 1", 84, kInk);
  cards->goalText = Label(
      Rect(goal, "Goal", Vec2(0.5f, 0.0f), Vec2(0.0f, 110.0f), Vec2(760.0f, 100.0f))->gameObject(),
      "Label", "Defeat 10 enemies", 52, kInk, TextAnchor::MiddleCenter, false);
  RectTransform* hard = Rect(goal, "Hard", Vec2(0.5f, 1.0f), Vec2(0.0f, 8.0f), Vec2(380.0f, 84.0f));
  Image* hardFace = Paint(*hard, kEnemyRed, Image::Shape::RoundedRectangle, 42);
  Outline(*hardFace, 5, kWhite);
  Shadowed(Label(hard->gameObject(), "Label", "Hard level", 50, kWhite));
  cards->hardBadge = &hard->gameObject();
  cards->goalCard = &goal;
  goal.SetActive(false);

  GameObject& intro =
      CardFace(safe, ScreenTemplates::INTRO_CARD, Vec2(0.5f, 1.0f),
               Vec2(0.0f, -ScreenTemplates::HUD_TOP_BAND), Vec2(1000.0f, 330.0f), Vec2(0.5f, 1.0f));
  // Its lines stretch with the card, which lies beside the board in landscape.
  RectTransform* title = Stretched(intro, "Title");
  title->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
  title->SetOffsetMin(Vec2(30.0f, -96.0f));
  title->SetOffsetMax(Vec2(-30.0f, -12.0f));
  cards->introTitle = Label(title->gameObject(), "Label", "New", 56, kGoldDark);
  RectTransform* line = Stretched(intro, "Text");
  line->SetOffsetMin(Vec2(40.0f, 70.0f));
  line->SetOffsetMax(Vec2(-40.0f, -100.0f));
  cards->introText =
      Label(line->gameObject(), "Label", "", 42, kInk, TextAnchor::MiddleCenter, false);
  cards->introText->wrap = true;
  RectTransform* hint = Stretched(intro, "Hint");
  hint->SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
  hint->SetOffsetMin(Vec2(20.0f, 14.0f));
  hint->SetOffsetMax(Vec2(-20.0f, 58.0f));
  Label(hint->gameObject(), "Label", "Tap to play on", 32, Vec4(kInk.r, kInk.g, kInk.b, 0.55f),
        TextAnchor::MiddleCenter, false);
  cards->introCard = &intro;
  intro.SetActive(false);
}

void BuildGameplayScreen(GameObject& root) {
  GUIScreen* screen = ScreenRoot(root, GUIScreenType::Gameplay, ScreenTemplates::HUD_SORT_ORDER);
  screen->ShowAnimTime = 0.3f;
  auto* hud = root.AddComponent<GUIGameplay>();

  RectTransform* safe = Stretched(root, "SafeArea");
  safe->gameObject().AddComponent<KIV_SafeAreaPanel>();
  GameObject& top = safe->gameObject();

  hud->enemiesLeftTMP =
      CounterPanel(top, ScreenTemplates::ENEMIES_PANEL, Vec2(0.0f, 1.0f), Vec2(36.0f, -36.0f),
                   Vec2(0.0f, 1.0f), kEnemyRed, false, hud->enemiesPanel);
  // Under the enemies: the top-right corner belongs to the console's button.
  hud->vikingsLeftTMP =
      CounterPanel(top, ScreenTemplates::VIKINGS_PANEL, Vec2(0.0f, 1.0f), Vec2(36.0f, -170.0f),
                   Vec2(0.0f, 1.0f), Vec4(0.95f, 0.62f, 0.18f, 1.0f), true, hud->vikingsPanel);

  RectTransform* pill = Rect(top, ScreenTemplates::LEVEL_PILL, Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f),
                             Vec2(300.0f, 96.0f), Vec2(0.5f, 1.0f));
  GameObject& pillObject = pill->gameObject();
  auto* pillGroup = Group(pillObject);
  DropShadow(pillObject, Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 96.0f), 48);
  Image* pillBack =
      Paint(*Stretched(pillObject, "Back"), kGold, Image::Shape::RoundedRectangle, 48);
  Outline(*pillBack, 5, kWhite);
  hud->levelTMP = Shadowed(Label(pillObject, "Label", "Level 1", 54, kWhite), 4, kGoldDark);
  pillObject.AddComponent<KIV_HideForAds>();
  pillObject.AddComponent<LandscapePlacement>()->SetLandscape(
      {Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f),
       Vec2(-ScreenTemplates::TOP_MARGIN, -ScreenTemplates::HUD_TOP_BAND), Vec2(300.0f, 96.0f)});
  hud->UselessInTutorial = {&pillObject};

  SettingsTemplates::Gear(top);
  PauseButton(top, *root.AddComponent<PauseHotkeys>());
  LevelCardsParts(root, top);
  root.AddComponent<IdleHint>();

  hud->slider = HealthBar(root, *hud);
  // The first-time card stays clear of what the player reads and taps.
  auto* cards = root.GetComponent<LevelCards>();
  for (const char* part :
       {ScreenTemplates::ENEMIES_PANEL, ScreenTemplates::VIKINGS_PANEL, ScreenTemplates::LEVEL_PILL,
        ScreenTemplates::HEALTH_BAR, ScreenTemplates::PAUSE_BUTTON, SettingsTemplates::GEAR_BUTTON})
    if (GameObject* found = root.FindChild(part)) cards->keepClear.push_back(found);
  root.AddComponent<CastleThreat>();
  root.AddComponent<LevelStars>();
  ComboBanner(root, *hud);

  // Under the whole top bar: the round buttons reach down that far.
  hud->Tutorial1 =
      TutorialFrame(top, ScreenTemplates::TUTORIAL_FRAME_1, Vec2(0.5f, 1.0f),
                    Vec2(0.0f, -ScreenTemplates::HUD_TOP_BAND - 0.5f * TUTORIAL_FRAME_SIZE.y),
                    "Tap a group of the same colour!", GUIGameplay::firstTutorialAppearName,
                    GUIGameplay::firstTutorialDisappearName);
  // Beside the board in landscape, at the left under the counter, its words
  // wrapped to a width that passes beside the tutorial's grid from 4:3 on.
  hud->Tutorial1->gameObject().AddComponent<LandscapePlacement>()->SetLandscape(
      {Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(ScreenTemplates::TOP_MARGIN, 0.0f),
       Vec2(440.0f, 280.0f)});
  hud->Tutorial2 =
      TutorialFrame(root, ScreenTemplates::TUTORIAL_FRAME_2, Vec2(0.5f), Vec2(0.0f),
                    "Special enemies hit many at once: tap it!", GUIGameplay::secTutorialAppearName,
                    GUIGameplay::secTutorialDisappearName);

  // The HUD's own clips: the bar jolts at a hit, the parts hidden during the
  // tutorial fade in after it.
  auto* appear = root.AddComponent<engine::AnimationPlayer>();
  appear->playAutomatically = false;
  engine::ui::Slider* bar = hud->slider;
  engine::AnimationClip jolt;
  jolt.name = GUIGameplay::SLIDER_CLIP;
  jolt.length = 0.3f;
  jolt.sampled = [bar](float, float n) {
    const float s = 1.0f + 0.18f * std::sin(n * 3.14159265f);
    bar->transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
  };
  appear->AddClip(jolt);
  engine::AnimationClip fadeIn;
  fadeIn.name = GUIGameplay::APPEAR_AFTER_TUTORIAL_CLIP;
  fadeIn.length = 0.5f;
  fadeIn.sampled = [pillGroup](float, float n) {
    pillGroup->alpha = engine::EaseValue(engine::Ease::OutQuad, n);
  };
  appear->AddClip(fadeIn);
  hud->GUIAppearAnim = appear;
}

// A star of the win card: an empty slot, and the gold star that the reveal
// pops into it. Returns the gold star.
engine::Transform* Star(GameObject& parent, Vec2 position, float size) {
  RectTransform* slot = Rect(parent, "StarSlot", Vec2(0.5f, 1.0f), position, Vec2(size));
  Text* empty = Label(slot->gameObject(), "Empty", "\u2605", size, Vec4(0.80f, 0.76f, 0.68f, 1));
  empty->outlineWidth = size * 0.04f;
  empty->outlineColor = Vec4(0.62f, 0.58f, 0.52f, 1);
  RectTransform* rt = Rect(slot->gameObject(), "Star", Vec2(0.5f), Vec2(0.0f), Vec2(size));
  Text* star = Label(rt->gameObject(), "Glyph", "\u2605", size, kGold);
  star->outlineWidth = size * 0.05f;
  star->outlineColor = kGoldDark;
  star->shadowOffset = Vec2(0.0f, -6.0f);
  star->shadowColor = kShadow;
  return &rt->transform();
}

// Room above a popup's card for its title banner (and as much below).
constexpr float POPUP_TITLE_ROOM = 150.0f;

struct PopupLook {
  GUIScreenType type;
  bool win;
  const char* title;
  const char* message;
  const char* button;
  Vec4 accent;
  Vec4 accentDark;
};

void BuildPopup(GameObject& root, const PopupLook& look) {
  GUIScreen* screen = ScreenRoot(root, look.type, ScreenTemplates::POPUP_SORT_ORDER);
  screen->LockInputWhileOpen = true;
  screen->ShowAnimTime = 0.25f;

  // The dimmed battlefield takes every tap while the popup is up.
  Paint(*Stretched(root, "Dim"), Vec4(0.03f, 0.04f, 0.10f, 0.58f), Image::Shape::Rectangle, 0,
        true);

  RectTransform* safe = Stretched(root, "SafeArea");
  safe->gameObject().AddComponent<KIV_SafeAreaPanel>();
  const Vec2 cardSize(880.0f, 1000.0f);
  RectTransform* card = Rect(safe->gameObject(), ScreenTemplates::POPUP_CARD, Vec2(0.5f),
                             Vec2(0.0f, 20.0f), cardSize);
  GameObject& c = card->gameObject();
  Paint(*Rect(c, "Shadow", Vec2(0.5f), Vec2(0.0f, -18.0f), cardSize), Vec4(0.0f, 0.0f, 0.0f, 0.4f),
        Image::Shape::RoundedRectangle, 70);
  Image* face = Paint(*Stretched(c, "Face"), kCream, Image::Shape::RoundedRectangle, 70, true);
  Outline(*face, 8, kInk);

  RectTransform* header =
      Rect(c, "Header", Vec2(0.5f, 1.0f), Vec2(0.0f, 30.0f), Vec2(760.0f, 170.0f));
  Paint(*Rect(header->gameObject(), "Shadow", Vec2(0.5f), Vec2(0.0f, -10.0f), Vec2(760.0f, 170.0f)),
        kShadow, Image::Shape::RoundedRectangle, 85);
  Image* banner = Paint(*Stretched(header->gameObject(), "Face"), look.accent,
                        Image::Shape::RoundedRectangle, 85);
  Outline(*banner, 8, kWhite);
  Shadowed(Label(header->gameObject(), "Title", look.title, 92, kWhite), 6, look.accentDark);

  auto* result = c.AddComponent<GUIResult>();
  result->win = look.win;
  if (look.win) {
    result->stars = {Star(c, Vec2(-210.0f, -300.0f), 170), Star(c, Vec2(0.0f, -250.0f), 230),
                     Star(c, Vec2(210.0f, -300.0f), 170)};
  } else {
    RectTransform* badge = Rect(c, "Badge", Vec2(0.5f, 1.0f), Vec2(0.0f, -290.0f), Vec2(220.0f));
    Image* disc = Paint(*badge, look.accent, Image::Shape::Circle);
    Outline(*disc, 8, kWhite);
    Shadowed(Label(badge->gameObject(), "Glyph", "\u2716", 120, kWhite));
  }

  RectTransform* levelRow =
      Rect(c, "Level", Vec2(0.5f, 0.5f), Vec2(0.0f, -20.0f), Vec2(700.0f, 110.0f));
  Text* levelLabel = Label(levelRow->gameObject(), "Label", "Level 1", 84, kInk);
  auto* guiLevel = levelLabel->gameObject().AddComponent<GUILevel>();
  guiLevel->levelTMP = levelLabel;
  guiLevel->win = look.win;
  RectTransform* messageRow =
      Rect(c, "Message", Vec2(0.5f, 0.5f), Vec2(0.0f, -120.0f), Vec2(760.0f, 80.0f));
  Text* message = Label(messageRow->gameObject(), "Label", look.message, 46,
                        Vec4(kInk.r, kInk.g, kInk.b, 0.7f), TextAnchor::MiddleCenter, false);
  // The lose card says what was left instead, in bold ink.
  if (!look.win) {
    result->messageTMP = message;
    message->fontSize = 54;
    message->bold = true;
    message->color = kInk;
  }

  const Vec2 buttonSize(640.0f, 180.0f);
  RectTransform* button =
      Rect(c, ScreenTemplates::LEVEL_BUTTON, Vec2(0.5f, 0.0f), Vec2(0.0f, 150.0f), buttonSize);
  GameObject& b = button->gameObject();
  Paint(*Rect(b, "Shadow", Vec2(0.5f), Vec2(0.0f, -14.0f), buttonSize), look.accentDark,
        Image::Shape::RoundedRectangle, 90);
  Image* buttonFace =
      Paint(*Stretched(b, "Face"), look.accent, Image::Shape::RoundedRectangle, 90, true);
  Outline(*buttonFace, 8, kWhite);
  Shadowed(Label(b, "Label", look.button, 76, kWhite), 5, look.accentDark);
  auto* press = b.AddComponent<engine::ui::Button>();
  press->SetTargetGraphic(buttonFace);
  // One press only: the interface rests a moment, then the scene reloads.
  GameObject* self = &root;
  press->onClick.AddListener([self] {
    if (auto* manager = self->GetScene().FindObjectOfType<GUIManager>()) manager->ButtonOnClick();
  });
  b.AddComponent<LevelButton>();

  // The card springs up as the popup fades in, to a size that keeps it and
  // its title inside a short landscape window's safe height.
  screen->PreOpenEvent.AddListener([card, cardSize] {
    const engine::ui::Rect safe = engine::ui::Screen::SafeArea();
    const float canvasScale = std::min(static_cast<float>(engine::ui::Screen::Width()),
                                       static_cast<float>(engine::ui::Screen::Height())) /
                              ScreenTemplates::REFERENCE_WIDTH;
    const float tallest = (cardSize.y + 2.0f * POPUP_TITLE_ROOM) * canvasScale;
    const float fit = tallest > 0 ? std::min(1.0f, safe.height / tallest) : 1.0f;
    card->transform().SetLocalScale(engine::Vec3(0.7f * fit, 0.7f * fit, 1.0f));
    engine::Tweens::Scale(card->transform(), fit, 0.4f).SetEase(engine::Ease::OutBack);
  });
}

// "No moves": a banner over the battlefield's middle while the board is
// re-coloured. It takes no tap; the re-colouring happens with input locked.
void BuildNoMovesNotice(GameObject& root) {
  GUIScreen* screen = ScreenRoot(root, GUIScreenType::Reshuffle, ScreenTemplates::POPUP_SORT_ORDER);
  screen->ShowAnimTime = 0.15f;
  RectTransform* safe = Stretched(root, "SafeArea");
  safe->gameObject().AddComponent<KIV_SafeAreaPanel>();
  const Vec2 size(640.0f, 170.0f);
  RectTransform* banner = Rect(safe->gameObject(), "Banner", Vec2(0.5f), Vec2(0.0f, 120.0f), size);
  GameObject& b = banner->gameObject();
  DropShadow(b, Vec2(0.5f), Vec2(0.0f), size, 85);
  Image* face = Paint(*Stretched(b, "Face"), Vec4(0.20f, 0.36f, 0.78f, 0.95f),
                      Image::Shape::RoundedRectangle, 85);
  Outline(*face, 8, kWhite);
  Shadowed(Label(b, "Label", "No moves", 84, kWhite), 5, Vec4(0.08f, 0.16f, 0.42f, 1.0f));
}

}  // namespace

void ScreenTemplates::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::NO_MOVES_NOTICE, BuildNoMovesNotice);
  registry.Register(TemplateNames::GAMEPLAY_SCREEN, BuildGameplayScreen);
  registry.Register(TemplateNames::WIN_POPUP, [](GameObject& root) {
    BuildPopup(root,
               {GUIScreenType::GameoverWin, true, "VICTORY!", "The castle stands!", "NEXT LEVEL",
                Vec4(0.30f, 0.78f, 0.30f, 1.0f), Vec4(0.13f, 0.47f, 0.16f, 1.0f)});
  });
  registry.Register(TemplateNames::LOSE_POPUP, [](GameObject& root) {
    BuildPopup(root,
               {GUIScreenType::GameoverLose, false, "DEFEAT", "The castle has fallen!", "TRY AGAIN",
                Vec4(0.93f, 0.42f, 0.22f, 1.0f), Vec4(0.62f, 0.20f, 0.08f, 1.0f)});
  });
}
