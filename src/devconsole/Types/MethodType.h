#pragma once
// A button of the methods section: a click calls its method on its asset. A
// method that destroys data asks first: the first tap shows its question on
// the button for a few seconds, a second tap within them runs it; the button
// then says for a while what the method did (the last line it logged).
#include <functional>
#include <string>

#include "devconsole/TunableMethod.h"
#include "platform/scene/Component.h"

class Configuration;

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace KIVExtensions::ConfigGUI::Types {

class MethodType : public engine::Component {
 public:
  engine::ui::Button* button = nullptr;
  engine::ui::Text* buttonText = nullptr;

  // How long a question waits for the second tap, and the result stays, in seconds.
  static constexpr double ASK_SECONDS = 4.0;
  static constexpr double SAID_SECONDS = 4.0;

  static MethodType* Build(engine::Transform& parent);
  void Update() override;

  // An error the method raises reaches the engine log through the button.
  void SetInvokeButton(const TunableMethod& method, Configuration* runObject,
                       const std::string& name);

 private:
  // One tap: the method runs, or its question is shown (a second tap runs it).
  void Tap();
  void Show(const std::string& caption, double seconds);
  double Now() const;

  TunableMethod method_;
  Configuration* runObject_ = nullptr;
  std::string name_;
  bool asking_ = false;
  double shownUntil_ = 0;  // when the question or the result gives way to the name
  int listener_ = 0;
};

}  // namespace KIVExtensions::ConfigGUI::Types
