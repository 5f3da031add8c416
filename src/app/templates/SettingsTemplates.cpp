/*
 * Builds the settings and pause panels and the HUD's gear out of shared helpers. Register hands
 * BuildSettings and BuildPause to the registry; each sets up a screen root with its GUI component,
 * then has Card lay the dim and the card, and hangs a title and controls on the card. The helpers
 * return the toggles and buttons, and the builders store them in the GUI component's fields, with
 * no listeners attached here. Gear stands apart: it adds a button to a given parent and wires its
 * click itself.
 */
#include "app/templates/SettingsTemplates.h"

#include "app/templates/ScreenParts.h"
#include "app/templates/ScreenTemplates.h"
#include "audio/AudioManager.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "types/TemplateNames.h"
#include "ui/GUIManager.h"
#include "ui/GUIPause.h"
#include "ui/GUISettings.h"
#include "ui/KIV_SafeAreaPanel.h"
#include "ui/SwitchLook.h"

using namespace screenparts;

namespace {

const Vec4 kTrackOff(0.62f, 0.64f, 0.70f, 1.0f);
const Vec4 kTrackOn(0.30f, 0.78f, 0.30f, 1.0f);
const Vec4 kBlue(0.25f, 0.52f, 0.90f, 1.0f);
const Vec4 kBlueDark(0.12f, 0.30f, 0.62f, 1.0f);

// The dimmed battlefield, which takes every tap, and the card in the safe area.
GameObject& Card(GameObject& root, Vec2 size) {
  // The dim is stretched over the root and not the safe area, so the strips outside the safe area
  // are darkened too.
  Paint(*Stretched(root, "Dim"), Vec4(0.03f, 0.04f, 0.10f, 0.58f), Image::Shape::Rectangle, 0,
        true);
  RectTransform* safe = Stretched(root, "SafeArea");
  safe->gameObject().AddComponent<KIV_SafeAreaPanel>();
  RectTransform* card =
      Rect(safe->gameObject(), ScreenTemplates::POPUP_CARD, Vec2(0.5f), Vec2(0.0f), size);
  GameObject& c = card->gameObject();
  // The same size as the card but 18 units lower, so only a strip along the bottom edge shows from
  // behind the face.
  Paint(*Rect(c, "Shadow", Vec2(0.5f), Vec2(0.0f, -18.0f), size), Vec4(0.0f, 0.0f, 0.0f, 0.4f),
        Image::Shape::RoundedRectangle, 60);
  Outline(*Paint(*Stretched(c, "Face"), kCream, Image::Shape::RoundedRectangle, 60, true), 8,
          kWhite);
  // The card springs up as it fades in.
  card->transform().SetLocalScale(engine::Vec3(0.8f, 0.8f, 1.0f));
  // OutBack carries the scale a little past 1 before it settles. SetUpdate(true) matters because
  // the game is held while the panel is open: the card has to grow on real time, like the fade.
  engine::Tweens::Scale(card->transform(), 1.0f, 0.3f)
      .SetEase(engine::Ease::OutBack)
      .SetUpdate(true);
  return c;
}

// `fromTop` is a positive distance down from the card's top edge; it is negated because y grows
// upwards.
void Title(GameObject& card, const char* text, float fromTop) {
  RectTransform* row =
      Rect(card, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -fromTop), Vec2(700.0f, 120.0f));
  Shadowed(Label(row->gameObject(), "Label", text, 84, kGold), 6, kGoldDark);
}

// `at` is measured from the middle of the card's bottom edge, y upwards. `dark` colours both the
// slab under the face and the label's shadow. The corner radius 75 is half the height of 150,
// which makes the ends full half circles; change the two together.
engine::ui::Button* BigButton(GameObject& card, const char* name, const char* text, Vec2 at,
                              Vec4 face, Vec4 dark) {
  const Vec2 size(600.0f, 150.0f);
  RectTransform* rt = Rect(card, name, Vec2(0.5f, 0.0f), at, size);
  GameObject& b = rt->gameObject();
  Paint(*Rect(b, "Shadow", Vec2(0.5f), Vec2(0.0f, -12.0f), size), dark,
        Image::Shape::RoundedRectangle, 75);
  Image* faceImage = Paint(*Stretched(b, "Face"), face, Image::Shape::RoundedRectangle, 75, true);
  Outline(*faceImage, 7, kWhite);
  Shadowed(Label(b, "Label", text, 64, kWhite), 4, dark);
  auto* button = b.AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(faceImage);
  return button;
}

// A row: the setting's name on the left, an on/off switch on the right.
engine::ui::Toggle* Switch(GameObject& card, const char* name, const char* text, float fromTop) {
  // The name area and the track use the same point as anchor and pivot, so each sits flush with
  // its end of the row: 500 + 210 of the 780 units, leaving 70 between them.
  RectTransform* row =
      Rect(card, name, Vec2(0.5f, 1.0f), Vec2(0.0f, -fromTop), Vec2(780.0f, 130.0f));
  GameObject& r = row->gameObject();
  RectTransform* labelArea =
      Rect(r, "Name", Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(500.0f, 130.0f), Vec2(0.0f, 0.5f));
  Label(labelArea->gameObject(), "Label", text, 46, kInk, TextAnchor::MiddleLeft);

  const Vec2 trackSize(210.0f, 100.0f);
  RectTransform* track =
      Rect(r, "Switch", Vec2(1.0f, 0.5f), Vec2(0.0f), trackSize, Vec2(1.0f, 0.5f));
  GameObject& t = track->gameObject();
  // The off look is permanent and is the toggle's target graphic. The on look is laid over it, so
  // nothing has to hide the off parts.
  Image* off = Paint(*Stretched(t, "Off"), kTrackOff, Image::Shape::RoundedRectangle, 50, true);
  Outline(*off, 5, kWhite);
  Paint(*Rect(t, "Knob", Vec2(0.0f, 0.5f), Vec2(52.0f, 0.0f), Vec2(80.0f)), kWhite,
        Image::Shape::Circle);
  Label(Rect(t, "OffText", Vec2(1.0f, 0.5f), Vec2(-58.0f, 0.0f), Vec2(100.0f, 80.0f))->gameObject(),
        "Label", "OFF", 34, kWhite);
  // Shown while on: the green track with the knob on the right.
  RectTransform* onPart = Stretched(t, "On");
  GameObject& on = onPart->gameObject();
  Outline(*Paint(*Stretched(on, "Track"), kTrackOn, Image::Shape::RoundedRectangle, 50), 5, kWhite);
  // The mirror of the off knob: 52 in from the right of a 210 track is x = 158, against x = 52
  // when off.
  Paint(*Rect(on, "Knob", Vec2(1.0f, 0.5f), Vec2(-52.0f, 0.0f), Vec2(80.0f)), kWhite,
        Image::Shape::Circle);
  Label(Rect(on, "OnText", Vec2(0.0f, 0.5f), Vec2(58.0f, 0.0f), Vec2(100.0f, 80.0f))->gameObject(),
        "Label", "ON", 34, kWhite);
  auto* toggle = t.AddComponent<engine::ui::Toggle>();
  toggle->SetTargetGraphic(off);
  auto* look = t.AddComponent<SwitchLook>();
  look->toggle = toggle;
  look->onFace = &on;
  // The template knows no stored setting, so a new switch is built in its off look.
  on.SetActive(false);
  return toggle;
}

// Its sorting order, 220, is above the pause menu's 210, so settings opened from the pause menu
// cover it.
void BuildSettings(GameObject& root) {
  GUIScreen* screen =
      ScreenRoot(root, GUIScreenType::Settings, SettingsTemplates::SETTINGS_SORT_ORDER);
  screen->FadeOnRealTime = true;
  screen->ShowAnimTime = 0.2f;
  screen->CloseAnimTime = 0.2f;
  auto* settings = root.AddComponent<GUISettings>();
  GameObject& card = Card(root, Vec2(880.0f, 1000.0f));
  Title(card, "SETTINGS", 80);
  // Rows are 145 apart and 130 high, which leaves gaps of 15; another row needs a taller card or a
  // tighter step.
  settings->Music = Switch(card, SettingsTemplates::MUSIC_SWITCH, "Music", 230);
  settings->Effects = Switch(card, SettingsTemplates::EFFECTS_SWITCH, "Sound effects", 375);
  settings->Vibration = Switch(card, SettingsTemplates::VIBRATION_SWITCH, "Vibration", 520);
  settings->Shapes = Switch(card, SettingsTemplates::SHAPES_SWITCH, "Colour-blind shapes", 665);
  settings->Done = BigButton(card, SettingsTemplates::DONE_BUTTON, "DONE", Vec2(0.0f, 110.0f),
                             Vec4(0.30f, 0.78f, 0.30f, 1.0f), Vec4(0.13f, 0.47f, 0.16f, 1.0f));
}

void BuildPause(GameObject& root) {
  GUIScreen* screen = ScreenRoot(root, GUIScreenType::Pause, SettingsTemplates::PAUSE_SORT_ORDER);
  screen->FadeOnRealTime = true;
  screen->ShowAnimTime = 0.2f;
  screen->CloseAnimTime = 0.2f;
  auto* pause = root.AddComponent<GUIPause>();
  GameObject& card = Card(root, Vec2(800.0f, 640.0f));
  Title(card, "PAUSED", 70);
  // Offsets from the card's bottom: 290 and 100 are 190 apart, so the 150-high buttons have 40
  // between them.
  pause->Resume = BigButton(card, SettingsTemplates::RESUME_BUTTON, "RESUME", Vec2(0.0f, 290.0f),
                            Vec4(0.30f, 0.78f, 0.30f, 1.0f), Vec4(0.13f, 0.47f, 0.16f, 1.0f));
  pause->Settings = BigButton(card, SettingsTemplates::SETTINGS_BUTTON, "SETTINGS",
                              Vec2(0.0f, 100.0f), kBlue, kBlueDark);
}

}  // namespace

void SettingsTemplates::Register(engine::TemplateRegistry& registry) {
  registry.Register(TemplateNames::SETTINGS_POPUP, BuildSettings);
  registry.Register(TemplateNames::PAUSE_POPUP, BuildPause);
}

void SettingsTemplates::Gear(GameObject& parent) {
  const Vec2 size(120.0f);
  // Anchor and pivot are both the top-right corner, so the gear spans 36 to 156 in from the right
  // and 240 to 360 down. These figures repeat ROUND_BUTTONS_TOP and ROUND_BUTTON, from which
  // HUD_TOP_BAND is summed (240 + 120 + 24 = 384); moving the gear here alone leaves that band as
  // it was.
  RectTransform* rt =
      Rect(parent, GEAR_BUTTON, Vec2(1.0f, 1.0f), Vec2(-36.0f, -240.0f), size, Vec2(1.0f, 1.0f));
  GameObject& g = rt->gameObject();
  DropShadow(g, Vec2(0.5f), Vec2(0.0f), size, 60);
  Image* face = Paint(*Stretched(g, "Face"), kPill, Image::Shape::Circle, 0, true);
  Outline(*face, 5, kPillRim);
  Shadowed(Label(g, "Glyph", "\u2699", 84, kWhite, TextAnchor::MiddleCenter, false));
  auto* button = g.AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(face);
  GameObject* self = &g;
  // The manager is looked up at each click, so the HUD can be built before it exists; with none in
  // the scene the click only sounds.
  button->onClick.AddListener([self] {
    AudioManager::Play(Sound::Click);
    if (auto* manager = self->GetScene().FindObjectOfType<GUIManager>())
      manager->GetGUIScreen(GUIScreenType::Settings, true, true);
  });
}
