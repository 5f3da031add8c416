#pragma once
// One row of the console's log view: the entry's type (coloured), its local
// time, its message and, for exceptions, the stack trace.
#include <string>

#include "diagnostics/LogRecord.h"
#include "platform/scene/Component.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI {

class LogSection : public engine::Component {
 public:
  engine::Vec4 warrning{0.98f, 0.74f, 0.25f, 1.0f};
  engine::Vec4 exception{0.95f, 0.38f, 0.36f, 1.0f};
  engine::Vec4 simpleLog{0.62f, 0.80f, 0.98f, 1.0f};
  engine::ui::Text* title = nullptr;
  engine::ui::Text* date = nullptr;
  engine::ui::Text* logText = nullptr;
  engine::ui::Text* stackTrace = nullptr;

  // A row under `parent`.
  static LogSection* Build(engine::Transform& parent);

  void SetLog(const Log& log);
  // The height the row needs to show `log` in full at a width of `width`.
  float PreferredHeight(const Log& log, float width);

  // An entry's time as the device shows it: local, in the culture's default
  // date-and-time format.
  static std::string LocalTime(const JsonDateTime& date);

 private:
  std::string authoredStackTrace_;
  bool taken_ = false;
};

}  // namespace KIVExtensions::ConfigGUI
