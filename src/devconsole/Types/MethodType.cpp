/*
 * Builds the console's method button and runs it as a small state machine shared by Tap and
 * Update. SetInvokeButton has to bind an asset first, since Tap does nothing without one. Captions
 * pass through Show, which also sets a deadline; Update polls it, puts the name back and withdraws
 * a pending question.
 */
#include "devconsole/Types/MethodType.h"

#include "devconsole/ConsoleWidgets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace KIVExtensions::ConfigGUI::Types {

using engine::Vec2;

MethodType* MethodType::Build(engine::Transform& parent) {
  auto* row = ConsoleWidgets::Rect(parent, "MethodType", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  row->SetSizeDelta(Vec2(0, ConsoleStyle::kRowHeight));
  auto* face = ConsoleWidgets::Rect(row->transform(), "Button", Vec2(0), Vec2(1), Vec2(0.5f));
  face->SetOffsetMin(Vec2(28, 12));
  face->SetOffsetMax(Vec2(-28, -12));
  auto* method = row->gameObject().AddComponent<MethodType>();
  method->button = ConsoleWidgets::PushButton(*face, "", ConsoleStyle::kNeutral);
  method->buttonText = face->gameObject().GetComponentInChildren<engine::ui::Text>();
  return method;
}

void MethodType::SetInvokeButton(const TunableMethod& method, Configuration* runObject,
                                 const std::string& name) {
  method_ = method;
  runObject_ = runObject;
  name_ = name;
  asking_ = false;
  shownUntil_ = 0;
  if (buttonText) buttonText->text = name;
  if (!button) return;
  // Binding the row again must drop the earlier listener, or one tap would call Tap twice and
  // answer its own question.
  if (listener_) button->onClick.RemoveListener(listener_);
  listener_ = button->onClick.AddListener([this] { Tap(); });
}

double MethodType::Now() const { return gameObject().GetScene().GetEngine().GetTime().realtime; }

void MethodType::Show(const std::string& caption, double seconds) {
  if (buttonText) buttonText->text = caption;
  // Shown at 10.0 for 4 seconds, a caption lasts until the first Update at 14.0 or later.
  shownUntil_ = Now() + seconds;
}

void MethodType::Tap() {
  if (!runObject_) return;
  if (!method_.Confirm.empty() && !asking_) {
    asking_ = true;
    Show(method_.Confirm, ASK_SECONDS);
    return;
  }
  // Cleared before the call, so the next tap asks again even if the method throws.
  asking_ = false;
  // What the method did, in its own words: the last line it logs.
  std::string said;
  // The listener writes to a local by reference, so both ways out must unsubscribe it.
  const int id = engine::Log::Subscribe([&said](const engine::LogMessage& m) { said = m.text; });
  try {
    method_.Invoke(*runObject_);
  } catch (...) {
    engine::Log::Unsubscribe(id);
    if (buttonText) buttonText->text = name_;
    throw;  // to the button, which logs it
  }
  engine::Log::Unsubscribe(id);
  const std::string prefix = "Console: ";
  // Matches at the start only: "Console: Saved" becomes "Saved".
  if (said.rfind(prefix, 0) == 0) said.erase(0, prefix.size());
  if (!method_.Confirm.empty()) Show(said.empty() ? "Done" : said, SAID_SECONDS);
}

void MethodType::Update() {
  if (shownUntil_ <= 0 || Now() < shownUntil_) return;
  shownUntil_ = 0;
  asking_ = false;
  if (buttonText) buttonText->text = name_;
}

}  // namespace KIVExtensions::ConfigGUI::Types
