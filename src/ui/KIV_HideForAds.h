#pragma once
// Marks an interface element to hide or make unclickable while an ad shows.
// The game shows no ads: the two settings are kept for the screens' content
// and nothing happens at run time.
#include "platform/scene/Component.h"

class GUIConfiguration;

class KIV_HideForAds : public engine::Component {
 public:
  bool MakeInvisible = true;
  bool MakeUnclickable = true;

  void InjectDependencies(engine::Container& container) override;
  void DependencyInjection(GUIConfiguration* guiConfiguration);
  void Start() override {}

 private:
  GUIConfiguration* guiConfiguration = nullptr;
};
