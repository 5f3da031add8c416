#pragma once
// A drop-down list: shows the chosen option in its caption label; a click
// opens the list of options over everything else (in a canvas of its own
// above the dropdown's root canvas, with a screen-wide blocker behind it
// that closes the list when pressed), below the dropdown, or above it when
// there is no room below. Choosing an option closes the list and tells
// onValueChanged the option's index. Lists longer than maxVisibleItems scroll.
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

class Text;

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    Sprite image;
  };

  // Change with the helpers below, or call RefreshShownValue after editing.
  std::vector<OptionData> options;
  UIEvent<int> onValueChanged;

  // The opened list's look.
  float itemHeight = 0;  // 0: the dropdown's own height
  int maxVisibleItems = 6;
  float itemFontSize = 0;  // 0: the caption's size, else 32
  Vec4 listColor{1.0f};
  Vec4 itemColor{1.0f};
  Vec4 itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};
  Vec4 checkColor{0.25f, 0.55f, 0.95f, 1.0f};

  int Value() const { return value_; }
  // Clamped to the options; tells the listeners when it changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  Text* CaptionText() const { return caption_.Get(); }
  void SetCaptionText(Text* caption);

  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The opened list's option rows (empty when closed), for tests and bots.
  std::vector<GameObject*> Items() const;

  uint32_t HandledEvents() const override {
    return Selectable::HandledEvents() | PointerClick | Key;
  }
  void OnPointerClick(PointerEventData&) override;
  void OnKey(KeyCode key) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Choose(int index);
  int value_ = 0;
  Weak<Text> caption_;
  Weak<GameObject> list_;
  Weak<GameObject> blocker_;
  std::vector<Weak<GameObject>> items_;
};

}  // namespace engine::ui
