/*
 * Builds the developer console's interface in code, one object at a time, and joins it to the
 * GUIConfig component that does the work. The background, the column and the two warning panels
 * hang off the canvas root, and the column holds the title bar, the form, the action bar and the
 * log view. What is made later lies over what was made earlier, so the order of the blocks is also
 * the stacking order. Once the widgets exist, GUIConfig receives pointers to those it needs, and
 * the buttons' listeners call its methods.
 */
#include "app/scenes/ConsoleScene.h"

#include "core/GameContent.h"
#include "devconsole/ConsoleColumn.h"
#include "devconsole/ConsoleWidgets.h"
#include "devconsole/GUIConfig.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "devconsole/HeaderController.h"
#include "devconsole/LogSection.h"
#include "devconsole/Types/MethodType.h"
#include "diagnostics/LogSave.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace KIVExtensions::ConfigGUI;
using engine::Vec2;
using engine::Vec4;
using engine::ui::RectTransform;
using W = ConsoleWidgets;

// Heights of the two bars in canvas units. The form is inset by both, so a column 1100 high leaves
// it 1100 - 132 - 150 = 818.
constexpr float kTopBar = 132;
constexpr float kBottomBar = 150;

// A rect filling `parent`, inset by the offsets.
RectTransform* Fill(engine::Transform& parent, const char* name, Vec2 offsetMin = Vec2(0),
                    Vec2 offsetMax = Vec2(0)) {
  // The anchors span the whole parent, so the offsets are plain margins: offsetMin pushes the
  // lower left corner in with positive values, offsetMax pulls the upper right corner in with
  // negative ones.
  RectTransform* rect = W::Rect(parent, name, Vec2(0), Vec2(1), Vec2(0.5f));
  rect->SetOffsetMin(offsetMin);
  rect->SetOffsetMax(offsetMax);
  return rect;
}

// A button spanning [from, to] of a bar's width.
engine::ui::Button* BarButton(RectTransform& bar, const char* name, const char* caption, float from,
                              float to, Vec4 color) {
  // The fractions of neighbouring buttons meet, and the inset of 8 on each side makes the gap of
  // 16 between them. In a bar 696 wide, a quarter is 174 and its button 158 wide. The bar must be
  // more than 44 high, as 22 is taken off at the top and at the bottom.
  RectTransform* rect = W::Rect(bar.transform(), name, Vec2(from, 0), Vec2(to, 1), Vec2(0.5f));
  rect->SetOffsetMin(Vec2(8, 22));
  rect->SetOffsetMax(Vec2(-8, -22));
  return W::PushButton(*rect, caption, color);
}

// A vertical scroll view filling `area`; returns the scroll rect, its content
// pinned to the top.
engine::ui::ScrollRect* ScrollView(RectTransform& area) {
  auto* scroll = area.gameObject().AddComponent<engine::ui::ScrollRect>();
  // Presses between the rows still start a drag.
  W::Panel(area, Vec4(0, 0, 0, 0));
  // The viewport clips, and the content moves inside it, so the two have to be separate objects.
  RectTransform* viewport = Fill(area.transform(), "Viewport");
  viewport->gameObject().AddComponent<engine::ui::RectMask2D>();
  RectTransform* content =
      W::Rect(viewport->transform(), "Content", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  // Zero width on stretched anchors means exactly the viewport's width. The height starts at zero
  // and is left to whatever fills the content; with the pivot on the top edge it grows downwards.
  content->SetSizeDelta(Vec2(0, 0));
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  return scroll;
}

// A modal panel: the screen dimmed behind a card with a message and two buttons.
struct PanelTexts {
  // Both stay null until WarningPanel fills them in. The labels belong to the panel's objects, so
  // these are borrowed pointers.
  engine::ui::Text* title = nullptr;
  engine::ui::Text* message = nullptr;
};

// Returns the full-screen panel, which is the object to show or hide, and hands its two buttons
// back through the reference parameters for the caller to wire. Pass texts only when the wording
// has to change later.
engine::GameObject* WarningPanel(engine::Transform& canvas, const char* name, const char* title,
                                 const char* message, const char* confirm, Vec4 confirmColor,
                                 const char* cancel, engine::ui::Button*& confirmButton,
                                 engine::ui::Button*& cancelButton, PanelTexts* texts = nullptr) {
  RectTransform* panel = Fill(canvas, name);
  W::Panel(*panel, Vec4(0.0f, 0.0f, 0.0f, 0.62f));  // takes the presses meant for the form
  RectTransform* card = W::Rect(panel->transform(), "Card", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f));
  card->SetSizeDelta(Vec2(640, 580));  // room for the nine lines of what is in the way
  W::Panel(*card, ConsoleStyle::kCard, 24);
  RectTransform* heading =
      W::Rect(card->transform(), "Title", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  heading->SetSizeDelta(Vec2(-64, 70));
  heading->SetAnchoredPosition(Vec2(0, -28));
  engine::ui::Text* titleText = W::Label(*heading, title, 36, ConsoleStyle::kText);
  titleText->bold = true;
  // The card's 580 units are shared out exactly: the title takes 28 to 98 from the top, the
  // buttons reach 10 + 130 = 140 from the bottom, and the message gets the 580 - 140 - 104 = 336
  // between them. Nine lines have about 37 each at font size 27, so a larger font or a taller
  // title needs a taller card.
  RectTransform* body = Fill(card->transform(), "Message", Vec2(32, 140), Vec2(-32, -104));
  engine::ui::Text* messageText =
      W::Label(*body, message, 27, ConsoleStyle::kMuted, engine::ui::TextAnchor::UpperLeft);
  if (texts) *texts = PanelTexts{titleText, messageText};
  RectTransform* buttons =
      W::Rect(card->transform(), "Buttons", Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0));
  buttons->SetSizeDelta(Vec2(-40, 130));
  buttons->SetAnchoredPosition(Vec2(0, 10));
  // The confirming button gets the wider share, 55 percent against 45, as its caption can be as
  // long as "Clear and save".
  cancelButton = BarButton(*buttons, "Cancel", cancel, 0, 0.45f, ConsoleStyle::kNeutral);
  confirmButton = BarButton(*buttons, "Confirm", confirm, 0.45f, 1, confirmColor);
  return &panel->gameObject();
}

}  // namespace

void ConsoleScene::Register(engine::Engine& engine, std::shared_ptr<GameContent> content) {
  // The lambda holds its own reference to the content, so the assets stay alive for as long as the
  // scene is registered, and each load builds from the same ones.
  engine.Scenes().Register(NAME, [content](engine::Scene& scene) { Build(scene, *content); });
}

void ConsoleScene::Build(engine::Scene& scene, const GameContent& content) {
  Build(scene, content.Configurations());
}

// The list is taken by value and moved into GUIConfig near the end, so it must not be read after
// that. Its elements are shared pointers: the console works on the caller's assets, not on copies.
void ConsoleScene::Build(engine::Scene& scene,
                         std::vector<std::shared_ptr<Configuration>> configurations) {
  engine::GameObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  // Started straight into the console, the run still needs its console manager.
  GUIConfigSceneManager::Create(scene);

  RectTransform* root = RectTransform::CreateObject(scene, "ConsoleCanvas");
  root->gameObject().AddComponent<engine::ui::Canvas>();
  auto* scaler = root->gameObject().AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vec2(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  // Expand takes the smaller of the two scales, so the canvas is never smaller than the reference
  // in either direction. A 1080 x 2400 screen gives min(1.5, 2.18) = 1.5 and a canvas of 720 x
  // 1600: the extra height goes to the form, since the bars keep theirs.
  scaler->screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
  // Placed on the root and not in the column, so it covers the whole canvas whatever width the
  // column has.
  W::Panel(*Fill(root->transform(), "Background"), ConsoleStyle::kBackground);

  RectTransform* column = Fill(root->transform(), "Column");
  column->gameObject().AddComponent<ConsoleColumn>();

  // The title bar.
  RectTransform* top =
      W::Rect(column->transform(), "TopBar", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  top->SetSizeDelta(Vec2(0, kTopBar));
  // The bar's 132 units hold two lines: the title lies between 52 and 114 from the bottom, the
  // subtitle between 10 and 50. A change to kTopBar moves both upper edges, so these offsets must
  // be changed with it.
  RectTransform* title = Fill(top->transform(), "Title", Vec2(28, 52), Vec2(-28, -18));
  engine::ui::Text* titleText = W::Label(*title, "Developer console", 42, ConsoleStyle::kText);
  titleText->bold = true;
  titleText->wrap = false;
  RectTransform* subtitle = Fill(top->transform(), "Subtitle", Vec2(28, 10), Vec2(-28, -82));
  W::Label(*subtitle, "Tune the running game. Save applies and goes back.", 24,
           ConsoleStyle::kMuted)
      ->wrap = false;

  // The form.
  RectTransform* formArea =
      Fill(column->transform(), "Form", Vec2(0, kBottomBar), Vec2(0, -kTopBar));
  engine::ui::ScrollRect* formScroll = ScrollView(*formArea);
  RectTransform* form = formScroll->Content();
  auto* stack = form->gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  // The scroll content starts with no height; the layout group sets it from the rows, which is
  // what gives the form something to scroll.
  stack->fitHeight = true;
  stack->paddingTop = 8;
  stack->paddingBottom = 24;

  // The action bar.
  RectTransform* bottom =
      W::Rect(column->transform(), "BottomBar", Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0));
  bottom->SetSizeDelta(Vec2(-24, kBottomBar));
  // A hairline along the bar's upper edge: the lower offset of 148 in a bar 150 high leaves 2
  // units.
  W::Panel(*Fill(bottom->transform(), "Rule", Vec2(0, kBottomBar - 2), Vec2(0, 0)),
           Vec4(1, 1, 1, 0.08f));
  engine::ui::Button* save =
      BarButton(*bottom, "SaveButton", "Save", 0, 0.25f, ConsoleStyle::kAccent);
  engine::ui::Button* reset =
      BarButton(*bottom, "ResetToDefaultButton", "Reset", 0.25f, 0.5f, ConsoleStyle::kDanger);
  engine::ui::Button* openLog =
      BarButton(*bottom, "LogButton", "Log", 0.5f, 0.75f, ConsoleStyle::kNeutral);
  engine::ui::Button* game =
      BarButton(*bottom, "GameButton", "Game", 0.75f, 1, ConsoleStyle::kGood);

  // The log view, over the form when open.
  RectTransform* logPanel = Fill(column->transform(), "Console");
  // The fill has to be opaque to hide the form, because the log view covers the whole column, bars
  // included.
  W::Panel(*logPanel, ConsoleStyle::kBackground);
  RectTransform* logTop =
      W::Rect(logPanel->transform(), "TopBar", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  logTop->SetSizeDelta(Vec2(-24, 112));
  RectTransform* logTitle =
      W::Rect(logTop->transform(), "Title", Vec2(0, 0), Vec2(0.6f, 1), Vec2(0.5f));
  logTitle->SetOffsetMin(Vec2(16, 26));
  logTitle->SetOffsetMax(Vec2(0, 0));
  engine::ui::Text* logTitleText = W::Label(*logTitle, "Captured log", 40, ConsoleStyle::kText);
  logTitleText->bold = true;
  logTitleText->wrap = false;
  // The stored log keeps its newest entries only: the view says so.
  static_assert(KIVExtensions::ConfigGUI::LogSave::MAX_LOGS == 5000, "say the bound below");
  RectTransform* logBound =
      W::Rect(logTop->transform(), "LogBound", Vec2(0, 0), Vec2(0.6f, 0), Vec2(0.5f, 0));
  logBound->SetOffsetMin(Vec2(16, 6));
  logBound->SetOffsetMax(Vec2(0, 34));
  // The number is written out in the text, so a change to MAX_LOGS stops the build at the
  // assertion above until both are brought in line.
  W::Label(*logBound, "showing the newest 5,000", 22, ConsoleStyle::kMuted)->wrap = false;
  engine::ui::Button* close =
      BarButton(*logTop, "CloseButton", "Close", 0.7f, 1, ConsoleStyle::kNeutral);
  RectTransform* tools =
      W::Rect(logPanel->transform(), "Tools", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  tools->SetSizeDelta(Vec2(-24, 100));
  tools->SetAnchoredPosition(Vec2(0, -112));
  RectTransform* sortRect =
      W::Rect(tools->transform(), "SortDropdown", Vec2(0, 0), Vec2(0.66f, 1), Vec2(0.5f));
  sortRect->SetOffsetMin(Vec2(8, 14));
  sortRect->SetOffsetMax(Vec2(-8, -14));
  W::Panel(*sortRect, ConsoleStyle::kField, 14);
  auto* sort = sortRect->gameObject().AddComponent<engine::ui::Dropdown>();
  // The right margin of 56 keeps a long option clear of the triangle, which ends 18 from the edge.
  RectTransform* caption = Fill(sortRect->transform(), "Caption", Vec2(18, 0), Vec2(-56, 0));
  RectTransform* arrow = Fill(sortRect->transform(), "Arrow", Vec2(0, 0), Vec2(-18, 0));
  W::Label(*arrow, "\xE2\x96\xBC", 22, ConsoleStyle::kMuted, engine::ui::TextAnchor::MiddleRight)
      ->wrap = false;  // a drop-down's triangle
  engine::ui::Text* captionText = W::Label(*caption, "", 28, ConsoleStyle::kInk);
  captionText->wrap = false;
  sort->SetCaptionText(captionText);
  sort->itemFontSize = 28;
  sort->itemTextColor = ConsoleStyle::kInk;
  sort->AddOptions(
      {"Oldest first", "Newest first", "By type: errors first", "By type: exceptions first"});
  engine::ui::Button* share =
      BarButton(*tools, "ShareButton", "Share", 0.66f, 1, ConsoleStyle::kAccent);
  RectTransform* messageRect =
      W::Rect(logPanel->transform(), "ShareMessage", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  messageRect->SetSizeDelta(Vec2(-56, 56));
  messageRect->SetAnchoredPosition(Vec2(0, -212));
  engine::ui::Text* shareMessage = W::Label(*messageRect, "", 22, ConsoleStyle::kMuted);
  // The 272 at the top is the sum of what lies above: title bar 112, tools 100 and share message
  // 56 make 268, plus a gap of 4. Changing any of those heights means moving the ones below it and
  // this margin.
  RectTransform* listArea = Fill(logPanel->transform(), "Rows", Vec2(12, 12), Vec2(-12, -272));
  engine::ui::ScrollRect* logScroll = ScrollView(*listArea);
  // The list sits on the viewport and not on the content, and is told which scroll view it serves.
  // GUIConfig gets it as consoleViewport.
  auto* rows = logScroll->Viewport()->gameObject().AddComponent<engine::ui::RecyclingList>();
  rows->SetScrollRect(logScroll);
  rows->spacing = 8;
  rows->paddingBottom = 16;

  // The warning panels, over everything.
  engine::ui::Button* clearAndSave = nullptr;
  PanelTexts warningTexts;  // GUIConfig says what is in the way when it shows the panel
  engine::ui::Button* cancelSave = nullptr;
  engine::GameObject* warning = WarningPanel(
      root->transform(), "WarningPanel", "Saved level in the way",
      "A changed value does not fit the level in progress that was saved. Save and start that "
      "level over (the progress is cleared), or cancel your changes.",
      "Clear and save", ConsoleStyle::kDanger, "Cancel", clearAndSave, cancelSave, &warningTexts);
  engine::ui::Button* confirmDefaults = nullptr;
  engine::ui::Button* keep = nullptr;
  // No texts are asked for here, as this panel's wording is fixed.
  engine::GameObject* warningDefault = WarningPanel(
      root->transform(), "WarningPanelDefault", "Reset to defaults?",
      "Every value goes back to its first stored value, and the progress and the settings are "
      "deleted.",
      "Reset", ConsoleStyle::kDanger, "Keep", confirmDefaults, keep);

  // GUIConfig lives on the canvas root, outside the log view and the warning panels, so hiding any
  // of those does not switch it off.
  auto* config = root->gameObject().AddComponent<GUIConfig>();
  config->configurations = std::move(configurations);
  config->sortDropdown = sort;
  config->console = &logPanel->gameObject();
  config->consoleViewport = rows;
  config->content = form;
  config->WarningPanel = warning;
  config->WarningPanelDefault = warningDefault;
  config->ResetToDefaultButton = &reset->gameObject();
  config->shareMessage = shareMessage;
  config->warningTitle = warningTexts.title;
  config->warningMessage = warningTexts.message;
  // These three are build functions, not finished objects: GUIConfig calls for headers, log
  // sections and method buttons through them.
  config->headerTemplate = &HeaderController::Build;
  config->logSectionTemplate = &LogSection::Build;
  config->methodTypeButton = &Types::MethodType::Build;
  // Hidden at the start, or it would cover the form and the action bar. The Log button brings it
  // up through GUIConfig.
  logPanel->gameObject().SetActive(false);

  // The listeners hold plain pointers. This works because the buttons and GUIConfig are under the
  // same canvas root and go away with it.
  save->onClick.AddListener([config] { config->TrySaveVariables(); });
  // Reset only asks: the values change when the panel's own Reset button calls
  // SetVariablesToDefault.
  reset->onClick.AddListener([config] { config->SetVariablesToDefaultPrompt(); });
  openLog->onClick.AddListener([config] { config->OpenConsole(); });
  game->onClick.AddListener([config] { config->GoToGame(); });
  close->onClick.AddListener([config] { config->CloseConsole(); });
  share->onClick.AddListener([config] { config->ShareLog(); });
  clearAndSave->onClick.AddListener([config] { config->ClearDataAndSave(); });
  cancelSave->onClick.AddListener([config] { config->CancelSave(); });
  confirmDefaults->onClick.AddListener([config] { config->SetVariablesToDefault(); });
  // Nothing has been changed while the question is open, so keeping the values only needs the
  // panel closed.
  keep->onClick.AddListener([warningDefault] { warningDefault->SetActive(false); });
}
