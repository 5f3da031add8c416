#pragma once
// A button of the methods section: each click calls its method on its asset.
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

  static MethodType* Build(engine::Transform& parent);

  // An error the method raises reaches the engine log through the button.
  void SetInvokeButton(const TunableMethod& method, Configuration* runObject,
                       const std::string& name);

 private:
  int listener_ = 0;
};

}  // namespace KIVExtensions::ConfigGUI::Types
