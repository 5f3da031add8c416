/*
 * Lays out one log entry as a row and works out how tall that row has to be. Build creates the
 * four labels, SetLog fills them and moves the trace below the wrapped message, and
 * PreferredHeight measures an entry without changing any label. SetLog does not resize the row
 * itself. Both methods rely on the same padding constants and on WrappedHeight, so a change to the
 * spacing has to be made in both.
 */
#include "devconsole/LogSection.h"

#include "devconsole/ConsoleWidgets.h"
#include "platform/device/CultureFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace KIVExtensions::ConfigGUI {

using engine::Vec2;

namespace {
constexpr float kPad = 18;
constexpr float kHeadLine = 40;  // type and time
constexpr float kMessageSize = 24;
constexpr float kTraceSize = 19;
constexpr float kGap = 6;

// Measures with the label's own font and size, so the result matches the label the text goes into.
// Empty text counts as no height rather than as one blank line.
float WrappedHeight(const engine::ui::Text& label, const std::string& text, float width) {
  if (text.empty()) return 0;
  engine::ui::TextLayout::Settings settings;
  settings.fontSize = label.fontSize;
  settings.wrap = true;
  settings.box = Vec2(width, 0);
  return engine::ui::TextLayout::Build(label.GetFont(), text, settings).Height();
}
}  // namespace

LogSection* LogSection::Build(engine::Transform& parent) {
  auto* row = ConsoleWidgets::Rect(parent, "LogSection", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1));
  row->SetSizeDelta(Vec2(0, 120));
  auto* card = ConsoleWidgets::Rect(row->transform(), "Card", Vec2(0), Vec2(1), Vec2(0.5f));
  card->SetOffsetMin(Vec2(12, 4));
  card->SetOffsetMax(Vec2(-12, -4));
  ConsoleWidgets::Panel(*card, ConsoleStyle::kCard, 12);

  auto* section = row->gameObject().AddComponent<LogSection>();
  auto* titleRect =
      ConsoleWidgets::Rect(row->transform(), "Title", Vec2(0, 1), Vec2(0.4f, 1), Vec2(0, 1));
  // The 12 repeats the card's side inset, so the text starts kPad inside the card. Vertically the
  // line runs from 9 to 49 units below the row's top.
  titleRect->SetOffsetMin(Vec2(12 + kPad, -kPad / 2 - kHeadLine));
  titleRect->SetOffsetMax(Vec2(0, -kPad / 2));
  section->title = ConsoleWidgets::Label(*titleRect, "", 26, ConsoleStyle::kText);
  section->title->bold = true;
  section->title->wrap = false;
  auto* dateRect =
      ConsoleWidgets::Rect(row->transform(), "Date", Vec2(0.4f, 1), Vec2(1, 1), Vec2(1, 1));
  dateRect->SetOffsetMin(Vec2(0, -kPad / 2 - kHeadLine));
  dateRect->SetOffsetMax(Vec2(-12 - kPad, -kPad / 2));
  section->date = ConsoleWidgets::Label(*dateRect, "", 22, ConsoleStyle::kMuted,
                                        engine::ui::TextAnchor::MiddleRight);
  section->date->wrap = false;
  auto* textRect =
      ConsoleWidgets::Rect(row->transform(), "LogText", Vec2(0, 1), Vec2(1, 1), Vec2(0, 1));
  // The top edge sits 55 units down: 9 of padding, 40 for the head line and 6 of gap. SetLog uses
  // only this rectangle's width, to wrap the message when it places the trace.
  textRect->SetOffsetMin(Vec2(12 + kPad, -200));
  textRect->SetOffsetMax(Vec2(-12 - kPad, -kPad / 2 - kHeadLine - kGap));
  section->logText = ConsoleWidgets::Label(*textRect, "", kMessageSize, ConsoleStyle::kText,
                                           engine::ui::TextAnchor::UpperLeft);
  auto* traceRect =
      ConsoleWidgets::Rect(row->transform(), "StackTrace", Vec2(0, 0), Vec2(1, 1), Vec2(0, 1));
  // Anchored to both the top and the bottom of the row, so the trace area takes up whatever height
  // the row is given.
  traceRect->SetOffsetMin(Vec2(12 + kPad, kPad / 2));
  traceRect->SetOffsetMax(Vec2(-12 - kPad, -kPad / 2 - kHeadLine - kGap));
  section->stackTrace = ConsoleWidgets::Label(*traceRect, "", kTraceSize, ConsoleStyle::kMuted,
                                              engine::ui::TextAnchor::UpperLeft);
  return section;
}

std::string LogSection::LocalTime(const JsonDateTime& date) {
  const int64_t ticks = date.value - JsonDateTime::UNIX_EPOCH_TICKS;
  // Whole seconds, rounded down also before 1970.
  int64_t seconds = ticks / 10000000;
  // Division truncates toward zero, so a negative remainder needs one second less. One tick before
  // 1970 gives 0 with remainder -1, which becomes -1; exactly -10000000 ticks has no remainder and
  // stays at -1.
  if (ticks % 10000000 < 0) --seconds;
  return engine::CultureFormat::FormatDateTime(engine::CultureFormat::ToLocalTime(seconds));
}

void LogSection::SetLog(const Log& log) {
  // The authored text is taken once, before the first overwrite. Taking it on a later call could
  // pick up the trace of an earlier exception instead.
  if (!taken_) {
    authoredStackTrace_ = stackTrace ? stackTrace->text : "";
    taken_ = true;
  }
  if (title) {
    title->text = engine::LogTypeName(log.LogType);
    // Every type other than Exception and Warning shares the simpleLog colour.
    title->color = log.LogType == engine::LogType::Exception ? exception
                   : log.LogType == engine::LogType::Warning ? warrning
                                                             : simpleLog;
  }
  if (date) date->text = LocalTime(log.Date);
  if (logText) logText->text = log.LogString;
  if (stackTrace) {
    // A recycled row gets its authored text back for the other types.
    stackTrace->text =
        log.LogType == engine::LogType::Exception ? log.StackTrace : authoredStackTrace_;
    // The trace starts under the message (only exceptions show one; the
    // authored text keeps its place).
    engine::ui::RectTransform& rect = stackTrace->rectTransform();
    // Stays 0 for the other types, which also undoes the shift a previous exception left on a
    // recycled row. For an exception whose message wraps to 60 units, the trace's top offset
    // becomes -55 - 66 = -121.
    float message = 0;
    if (log.LogType == engine::LogType::Exception && logText)
      message = WrappedHeight(*logText, log.LogString, logText->rectTransform().Size().x) + kGap;
    rect.SetOffsetMax(Vec2(rect.OffsetMax().x, -kPad / 2 - kHeadLine - kGap - message));
  }
}

// For a width of 600 the text wraps at 540. A 60-unit message then needs 18 + 40 + 6 + 60 + 18 =
// 142 units, and an exception with a 100-unit trace needs 106 more, 248 in all.
float LogSection::PreferredHeight(const Log& log, float width) {
  // Takes off the same side offsets Build gives the message and trace labels; if they differed,
  // lines would wrap differently here than in the row.
  const float inner = width - 2 * (12 + kPad);
  float height = kPad + kHeadLine + kGap;
  if (logText) height += WrappedHeight(*logText, log.LogString, inner);
  if (stackTrace && log.LogType == engine::LogType::Exception)
    height += kGap + WrappedHeight(*stackTrace, log.StackTrace, inner);
  return height + kPad;
}

}  // namespace KIVExtensions::ConfigGUI
