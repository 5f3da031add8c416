/*
 * Runs the tester's console scene: it brings configuration assets and stored values into step,
 * builds a form from them, and writes edits back. Data flows from the assets through
 * GUIConfigStorage into the rows kept in savedFields. It goes back only when a save or a method
 * button applies typed values, so until then a row may differ from its asset, and that difference
 * marks an edit. Awake must have created storage_ before the form can be built. The log view
 * stands apart: it works on a copy of the scene manager's captured log, sorted into shownLogs_.
 */
#include "devconsole/GUIConfig.h"

#include <algorithm>

#include "core/Configuration.h"
#include "devconsole/GUIConfigSceneManager.h"
#include "devconsole/GUISerializable.h"
#include "devconsole/HeaderController.h"
#include "devconsole/LogSection.h"
#include "devconsole/Types/MethodType.h"
#include "devconsole/ValueRecord.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/device/CultureFormat.h"
#include "platform/device/Share.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Time.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8Codec.h"

namespace KIVExtensions::ConfigGUI {

// ---- start-up and storage actions ----

void GUIConfig::Awake() {
  try {
    StartUp();
  } catch (const std::exception& e) {
    // Discovery's error (or a file the console cannot write) ends the start-up
    // here: the form stays empty and the error reaches the captured log.
    engine::Log::Exception(e);
  }
}

// The order matters. The marker is read before it is asked for, the fields are found before stored
// values can be put into them, and the form comes last because its rows copy what the assets hold
// by then. An exception from any step skips all the later ones.
void GUIConfig::StartUp() {
  storage_ = std::make_unique<GUIConfigStorage>(configurations, GUIConfigSO::Load());
  storage_->CheckDir();
  storage_->ReadSaveExists();
  engine::Time::SetVSyncCount(0);
  engine::Time::SetTargetFrameRate(engine::ui::Screen::RefreshRate());
  // Hidden before discovery, which may throw, so a failed start-up does not leave a warning panel
  // showing.
  if (WarningPanel) WarningPanel->SetActive(false);
  if (WarningPanelDefault) WarningPanelDefault->SetActive(false);
  const bool serialize = storage_->Settings().SerializeChangesAfterBuild;
  if (ResetToDefaultButton) ResetToDefaultButton->SetActive(serialize);
  storage_->FindVariables();
  if (serialize) {
    // Without the marker there is nothing stored to apply, so the assets keep their own values and
    // the save below stores those.
    if (storage_->SerializeExists().Exists) storage_->ReadVariablesFromPrefs();
    storage_->SaveVariablesInPrefs(GUIConfigStorage::StoreKind::StartUp);
  }
  GenerateGUI();
  ReadMethods();
}

// Stops at the first Conflict row whose typed value differs from its asset and asks through
// WarningPanel, with nothing applied yet. Edits to other rows never ask: they go straight to
// SaveVariables, as does a Conflict row that was typed back to its old value.
void GUIConfig::TrySaveVariables() {
  for (GUIInputConfig* editor : savedFields) {
    if (editor->ConflictingVariable() != VariableType::Conflict || !editor->FieldObject()) continue;
    if (!(editor->FieldInfo().Read(*editor->FieldObject()) == editor->GetInputField())) {
      DescribeConflict();
      if (WarningPanel) WarningPanel->SetActive(true);
      return;
    }
  }
  SaveVariables();
}

// Applies only the rows that differ from their asset, then stores and leaves for the game. The
// storing and the scene change happen even when no row was edited.
void GUIConfig::SaveVariables() {
  for (GUIInputConfig* editor : savedFields) {
    if (!editor->FieldObject()) continue;
    if (editor->FieldInfo().Read(*editor->FieldObject()) == editor->GetInputField()) continue;
    // The row already exists, so this record carries no editor template; the text given to Apply
    // names the row as the source of the value.
    FieldInfoData data{editor->ConflictingVariable(), editor->FieldInfo(), editor->FieldObject(),
                       nullptr};
    GUIConfigStorage::Apply(data, editor->GetInputField(),
                            "the console's " + editor->FieldInfo().Name + " row");
  }
  if (storage_) storage_->SaveVariablesInPrefs(GUIConfigStorage::StoreKind::Tester);
  GoToGame();
}

std::vector<std::string> GUIConfig::RefusedRows() const {
  std::vector<std::string> refused;
  for (GUIInputConfig* editor : savedFields) {
    if (!editor->FieldObject()) continue;
    // A row left as it was saves nothing new, whatever the asset holds.
    const TunableValue typed = editor->GetInputField();
    if (editor->FieldInfo().Read(*editor->FieldObject()) == typed) continue;
    if (auto why = editor->FieldInfo().Refusal(*editor->FieldObject(), typed))
      refused.push_back(SplitCamelCase(editor->FieldInfo().Name, false) + " " +
                        ShownValue(editor->GetInputField()) + " is refused: " + *why);
  }
  return refused;
}

namespace {
// The separator goes in only once there is text before it, so one line stands alone and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& lines, const char* separator) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : separator) + line;
  return text;
}
}  // namespace

// Builds the panel's texts afresh from the rows and the progress on disk. Four cases are told
// apart: progress that cannot be read, a saved level, a progress file without a saved level, and
// no file at all. The order of the tests matters, since the later ones rely on the progress having
// been readable.
void GUIConfig::DescribeConflict() {
  std::vector<std::string> changed;
  for (GUIInputConfig* editor : savedFields) {
    if (editor->ConflictingVariable() != VariableType::Conflict || !editor->FieldObject()) continue;
    const TunableValue now = editor->FieldInfo().Read(*editor->FieldObject());
    // An edit from 5 to 8 in maxHPValue is listed as "Max HP Value 5", an arrow, then "8": the
    // asset's value first, the typed one second.
    if (!(now == editor->GetInputField()))
      changed.push_back(SplitCamelCase(editor->FieldInfo().Name, false) + " " + ShownValue(now) +
                        " \xE2\x86\x92 " + ShownValue(editor->GetInputField()));
  }
  PlayerProgress progress;
  std::string problem;
  const bool readable = PlayerProgressHelper::PeekPlayerProgress(progress, problem);
  // GameData is tested along with the flag because the message below reads the level's name
  // through it.
  const bool levelSaved = readable && progress.IsLevelSaved && progress.GameData;
  std::string title, message = "Changed: " + Joined(changed, ", ") + ". ";
  if (!readable) {
    title = "Progress in the way";
    message += "The progress cannot be read (" + problem + "). Clear and save deletes it.";
  } else if (levelSaved) {
    title = "Saved level in the way";
    message += "The level in progress that was saved (" + progress.GameData->LevelName +
               ") does not fit the change. Clear and save deletes the progress (" +
               std::to_string(progress.Level) + " levels won) and starts that level over.";
  } else if (engine::Files::IsFile(PlayerProgressHelper::SaveFilePath())) {
    title = "Progress in the way";
    message += "No level in progress is saved. Clear and save still deletes the progress (" +
               std::to_string(progress.Level) + " levels won).";
  } else {
    title = "Confirm the change";
    message += "There is no progress to delete.";
  }
  // Covers every edited row, not just the Conflict ones, because Clear and save is stopped by any
  // refused value.
  const std::vector<std::string> refused = RefusedRows();
  if (!refused.empty()) message += " " + Joined(refused, "; ") + ": fix it or cancel.";
  message += " Cancel drops your changes.";
  if (warningTitle) warningTitle->text = title;
  if (warningMessage) warningMessage->text = message;
}

void GUIConfig::ClearDataAndSave() {
  // Every value is checked before anything is deleted: a refused one would
  // not be saved, so the progress must not go for it.
  const std::vector<std::string> refused = RefusedRows();
  if (!refused.empty()) {
    const std::string message = "Nothing was deleted or saved: " + Joined(refused, "; ") + ".";
    if (warningMessage) warningMessage->text = message;
    engine::Log::Warning("Clear and save: " + message);
    return;
  }
  // The progress goes first because SaveVariables ends by loading the game, which should not start
  // from a level saved under the old values.
  GUIConfigStorage::DeleteProgress();
  SaveVariables();
}

// Nothing is undone here: typed values live in the rows and reach an asset only through
// SaveVariables or InvokeFromForm, so leaving the form is enough to drop them.
void GUIConfig::CancelSave() {
  if (auto* manager = GUIConfigSceneManager::Instance()) manager->GoToSettings();
}

void GUIConfig::SetVariablesToDefaultPrompt() {
  if (WarningPanelDefault) WarningPanelDefault->SetActive(true);
}

// The assets get their defaults and these are stored before the progress and the preferences are
// deleted. The settings scene is loaded last, so the form is built again from the assets. Without
// storage_ the deletions still take place.
void GUIConfig::SetVariablesToDefault() {
  if (storage_) {
    storage_->ReadDefaultsIntoAssets();
    storage_->SaveVariablesInPrefs();
  }
  GUIConfigStorage::DeleteProgress();
  engine::Preferences::DeleteAll();
  engine::Preferences::Save();
  if (auto* manager = GUIConfigSceneManager::Instance()) manager->GoToSettings();
}

void GUIConfig::GoToGame() {
  if (auto* manager = GUIConfigSceneManager::Instance()) manager->GoToGame();
}

// ---- the form ----

void GUIConfig::GenerateGUI() {
  if (!content || !headerTemplate || !storage_) return;
  for (const ConfiguratorFields& fields : storage_->Fields()) {
    // An asset without tunable fields gets no section, so no bare header appears.
    if (fields.FieldInfoDatas.empty()) continue;
    HeaderController* section = headerTemplate(content->transform());
    section->SetName(fields.Configuration->Name());
    for (const FieldInfoData& data : fields.FieldInfoDatas) {
      // A field without a usable template gets no row and so never enters savedFields: the form
      // can neither show nor save it.
      if (!data.GUIInputConfig || !data.GUIInputConfig->Build) continue;
      GUIInputConfig* editor = data.GUIInputConfig->Build(section->transform());
      // The row is told its field, asset and variable type here; the save, conflict and method
      // code later reads them back from the row alone.
      editor->SaveFieldInfo(data.Field, data.Configuration, data.variableType);
      editor->SetInputField(data.Field.Read(*data.Configuration),
                            SplitCamelCase(data.Field.Name, true));
      savedFields.push_back(editor);
      if (auto* rect = editor->gameObject().GetComponent<engine::ui::RectTransform>())
        section->Add(*rect);
    }
  }
}

// Looks through the assets once before building, so that a game without tunable methods gets no
// "Methods" header.
void GUIConfig::ReadMethods() {
  if (!content || !headerTemplate || !methodTypeButton) return;
  bool any = false;
  for (const auto& asset : configurations)
    if (asset && !GUISerializable::MethodsOf(*asset).empty()) any = true;
  if (!any) return;
  HeaderController* section = headerTemplate(content->transform());
  section->SetName("Methods");
  for (const auto& asset : configurations) {
    if (!asset) continue;
    for (const TunableMethod& method : GUISerializable::MethodsOf(*asset)) {
      // A button click has no arguments to pass, so a method that takes parameters gets no button.
      if (method.ParameterCount > 0) continue;
      Types::MethodType* button = methodTypeButton(section->transform());
      // Only the copy's invoker is replaced. The lambda holds the untouched method by value, so
      // InvokeFromForm runs the real one instead of calling itself, and the method outlives this
      // loop.
      TunableMethod fromForm = method;
      fromForm.invoker = [this, method](Configuration& target) { InvokeFromForm(method, target); };
      button->SetInvokeButton(fromForm, asset.get(), SplitCamelCase(method.Name, false));
      if (auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>())
        section->Add(*rect);
    }
  }
}

// Values go from the rows to the asset, the method runs, and changes go back to the rows. With 5
// in the asset and 8 typed, a method that reads the field and doubles it starts from 8, and the
// row then shows 16. If the method does not list the field in Reads, the asset keeps 5 and the
// typed 8 stays in the row as a pending edit, unless the method changes that field.
void GUIConfig::InvokeFromForm(const TunableMethod& method, Configuration& asset) {
  std::vector<std::pair<GUIInputConfig*, TunableValue>> rows;
  for (GUIInputConfig* editor : savedFields) {
    if (editor->FieldObject() != &asset) continue;
    const TunableField& field = editor->FieldInfo();
    // Reads holds member names as the field has them, not the split labels shown on the form.
    if (std::find(method.Reads.begin(), method.Reads.end(), field.Name) != method.Reads.end()) {
      FieldInfoData data{editor->ConflictingVariable(), field, &asset, nullptr};
      GUIConfigStorage::Apply(data, editor->GetInputField(),
                              "the console's " + field.Name + " row");
    }
    // Read after Apply, so the comparison below sees only what the method changed and not the
    // typed value just handed over. Rows outside Reads are kept too, since a method may change a
    // field it does not list.
    rows.emplace_back(editor, field.Read(asset));
  }
  method.Invoke(asset);
  for (const auto& [editor, before] : rows) {
    const TunableValue after = editor->FieldInfo().Read(asset);
    if (!(after == before))
      editor->SetInputField(after, SplitCamelCase(editor->FieldInfo().Name, true));
  }
}

std::string GUIConfig::ShownValue(const TunableValue& value) {
  switch (value.Kind()) {
    case TunableKind::Int:
      return engine::CultureFormat::FormatInt(value.Get<int32_t>());
    case TunableKind::Float:
      return engine::CultureFormat::FormatFloat(value.Get<float>());
    case TunableKind::Bool:
      return value.Get<bool>() ? "on" : "off";
    default: {
      // The record's value as it is stored: {"value":X} without its frame.
      const std::string json = ValueRecord::ToJson(value);
      const std::string frame = "{\"value\":";
      // The frame is 9 characters long, so {"value":[1,2]}, 15 in all, gives the 5 characters from
      // position 9: [1,2]. The last 1 taken off is the closing brace. Text that does not start
      // with the frame is shown whole.
      return json.rfind(frame, 0) == 0 ? json.substr(frame.size(), json.size() - frame.size() - 1)
                                       : json;
    }
  }
}

namespace {

// Lower-case letters (Unicode Ll) of the Latin, Greek and Cyrillic blocks.
bool IsLower(char32_t c) {
  if (c >= 'a' && c <= 'z') return true;
  if (c == 0xB5) return true;
  // 0xF7 is the division sign, which sits among the lower-case letters of this range.
  if (c >= 0xDF && c <= 0xFF) return c != 0xF7;
  if (c >= 0x100 && c <= 0x17F) {
    // Letters here mostly come in pairs, capital first, but which of the two is odd changes along
    // the block. 0x101 is lower-case and odd, while 0x13A is lower-case and even. The three values
    // named here are lower-case letters outside that pairing, so they are settled before parity is
    // looked at.
    if (c == 0x138 || c == 0x149 || c == 0x17F) return true;
    if (c <= 0x137 || (c >= 0x14A && c <= 0x177)) return c % 2 == 1;
    if (c == 0x178) return false;
    return c % 2 == 0;  // 0x139..0x148, 0x179..0x17E
  }
  if (c >= 0x180 && c <= 0x24F) {
    // Latin Extended-B: most pairs are upper then lower.
    return c % 2 == 1 && c >= 0x1CD;
  }
  if (c >= 0x3AC && c <= 0x3CE) return true;
  if (c >= 0x430 && c <= 0x45F) return true;
  if (c >= 0x1E00 && c <= 0x1EFF) return c % 2 == 1;
  // Digits, underscores, spaces and capitals all end here as not lower-case, and SplitCamelCase
  // relies on that to split before a digit.
  return false;
}

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  // The capital of 0xFF lies outside its own block, so neither subtraction rule would reach it.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && IsLower(c) && c != 0x138 && c != 0x149 && c != 0x17F)
    return c - 1;
  // 0x3C2 is the final sigma; 32 below it there is no letter, so it stays as it is.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  // These Cyrillic letters have their capitals 80 below, not 32: 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0x1E00 && c <= 0x1EFF && c % 2 == 1) return c - 1;
  return c;
}

}  // namespace

// Works on code points, so a letter of several bytes is tested and capitalised as one. Two passes
// add the spaces: "maxHPValue" becomes "maxHP Value" in the first, then "max HP Value" in the
// second, and the first letter is raised at the end. A digit counts as not lower-case, so
// "level2Bonus" ends as "Level 2 Bonus".
std::string GUIConfig::SplitCamelCase(const std::string& str, bool isField) {
  const std::u32string in = engine::ui::DecodeUtf8(str);
  // "(\P{Ll})(\P{Ll}\p{Ll})" → "$1 $2": an acronym before a word.
  std::u32string first;
  for (size_t i = 0; i < in.size();) {
    if (i + 2 < in.size() && !IsLower(in[i]) && !IsLower(in[i + 1]) && IsLower(in[i + 2])) {
      first += in[i];
      first += U' ';
      first += in[i + 1];
      first += in[i + 2];
      // All three characters are consumed, so matches never overlap, as in a regular expression's
      // replace.
      i += 3;
    } else {
      first += in[i++];
    }
  }
  // "(\p{Ll})(\P{Ll})" → "$1 $2": a lower-case letter before anything else.
  std::u32string second;
  for (size_t i = 0; i < first.size();) {
    if (i + 1 < first.size() && IsLower(first[i]) && !IsLower(first[i + 1])) {
      second += first[i];
      second += U' ';
      second += first[i + 1];
      i += 2;
    } else {
      second += first[i++];
    }
  }
  // An empty name still gets its colon as a field; as a method it stays empty, which is why the
  // next line checks before touching the first character.
  if (isField) second += U':';
  if (!second.empty()) second[0] = ToUpper(second[0]);
  return engine::ui::EncodeUtf8(second);
}

// ---- the log view ----

void GUIConfig::OnEnable() {
  // Registered with this component as owner, which is how OnDisable finds it again. Without that
  // pairing, each re-enabling would add another listener and every choice would fill the list more
  // than once.
  if (sortDropdown)
    sortListener_ =
        sortDropdown->onValueChanged.AddListener([this](int value) { Sort(value); }, this);
}

void GUIConfig::OnDisable() {
  if (sortDropdown) sortDropdown->onValueChanged.RemoveListeners(this);
  sortListener_ = 0;
}

// The view is a snapshot: messages logged while it is open appear only when it is opened again or
// another order is chosen. The note from the last share is cleared, and the order is the one the
// dropdown shows, or 0 without a dropdown.
void GUIConfig::OpenConsole() {
  if (console) console->SetActive(true);
  if (shareMessage) shareMessage->text.clear();
  FillConsole(sortDropdown ? sortDropdown->Value() : 0);
}

void GUIConfig::Sort(int value) { FillConsole(value); }

void GUIConfig::CloseConsole() {
  if (console) console->SetActive(false);
}

// Entries that compare equal keep their captured order in both directions, so Descending is not
// simply Ascending reversed: two entries with the same time stay first-logged first in each. Types
// are ordered by their enum value.
std::vector<Log> GUIConfig::Sorted(const std::vector<Log>& logs, int sortType) {
  std::vector<Log> sorted = logs;
  switch (static_cast<SortType>(sortType)) {
    case SortType::Ascending:
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const Log& a, const Log& b) { return a.Date.value < b.Date.value; });
      break;
    case SortType::Descending:
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const Log& a, const Log& b) { return a.Date.value > b.Date.value; });
      break;
    case SortType::ByTypeAsc:
      std::stable_sort(sorted.begin(), sorted.end(), [](const Log& a, const Log& b) {
        return static_cast<int>(a.LogType) < static_cast<int>(b.LogType);
      });
      break;
    case SortType::ByTypeDesc:
      std::stable_sort(sorted.begin(), sorted.end(), [](const Log& a, const Log& b) {
        return static_cast<int>(a.LogType) > static_cast<int>(b.LogType);
      });
      break;
    default:
      sorted.clear();
      break;
  }
  return sorted;
}

// Rows find their entry by index in shownLogs_, so the list is emptied together with it and gets
// its new items only at the end, one height per entry in the same order.
void GUIConfig::FillConsole(int sortType) {
  shownLogs_.clear();
  if (consoleViewport) consoleViewport->Clear();
  std::vector<Log> captured;
  if (auto* manager = GUIConfigSceneManager::Instance())
    captured.assign(manager->LOG().begin(), manager->LOG().end());
  shownLogs_ = Sorted(captured, sortType);
  // shownLogs_ is already filled here, so ShownLogs answers even when the scene has no list to
  // show it in.
  if (!consoleViewport || !logSectionTemplate) return;

  // Every row's height, measured once by a row of the template; the list makes
  // row objects only for what is in view.
  consoleViewport->makeRow = [this](engine::Transform& parent) -> engine::ui::RectTransform* {
    LogSection* row = logSectionTemplate(parent);
    return row ? row->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  };
  consoleViewport->bindRow = [this](engine::GameObject& row, int index) {
    if (auto* section = row.GetComponent<LogSection>())
      section->SetLog(shownLogs_[static_cast<size_t>(index)]);
  };
  std::vector<float> heights;
  heights.reserve(shownLogs_.size());
  if (!shownLogs_.empty()) {
    engine::GameObject& list = consoleViewport->gameObject();
    engine::ui::RectTransform* viewport = list.GetComponent<engine::ui::RectTransform>();
    const float width = viewport ? viewport->Size().x : 700.0f;
    // Made on the first fill that has entries and kept for later ones; it stays hidden because it
    // only measures.
    if (!measure_) {
      measure_ = logSectionTemplate(list.transform());
      measure_->gameObject().SetActive(false);
    }
    for (const Log& log : shownLogs_) heights.push_back(measure_->PreferredHeight(log, width));
  }
  consoleViewport->SetItems(std::move(heights));
}

// Keeps the order it is given. Only exceptions carry their stack trace, on a new line after the
// message; for other types the trace is left out.
std::string GUIConfig::ShareText(const std::vector<Log>& logs) {
  std::string text;
  for (const Log& log : logs) {
    const std::string header = std::string("\n[") + engine::LogTypeName(log.LogType) + " (" +
                               LogSection::LocalTime(log.Date) + ")]:";
    switch (log.LogType) {
      case engine::LogType::Exception:
        text += header + log.LogString + "\n " + log.StackTrace;
        break;
      case engine::LogType::Warning:
        text += header + log.LogString;
        break;
      default:  // Log, and Error and Assert as the view shows them
        text += header + " " + log.LogString;
        break;
    }
  }
  return text;
}

// Shares the whole captured log in the manager's order, whatever order the view is sorted in.
// Without a manager the text is empty and is still handed to the share call.
void GUIConfig::ShareLog() {
  std::vector<Log> logs;
  if (auto* manager = GUIConfigSceneManager::Instance())
    logs.assign(manager->LOG().begin(), manager->LOG().end());
  // Each entry's header opens with a line feed; the text handed out starts
  // with the first entry, not a blank line.
  std::string text = ShareText(logs);
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  const engine::ShareResult result = engine::Share::ShareText(text);
  if (shareMessage) shareMessage->text = result.message;
  // The outcome is shown either way, but only a failure is logged. That happens after the text was
  // built, so the warning is not part of what was shared.
  if (!result.ok) engine::Log::Warning("Share log: " + result.message);
}

}  // namespace KIVExtensions::ConfigGUI
