/*
 * Takes the GUIConfiguration from the container and keeps it as a plain pointer, without owning
 * it.
 */
#include "ui/KIV_HideForAds.h"

#include "core/GUIConfiguration.h"
#include "platform/core/Container.h"

void KIV_HideForAds::InjectDependencies(engine::Container& c) {
  DependencyInjection(c.Resolve<GUIConfiguration>());
}

void KIV_HideForAds::DependencyInjection(GUIConfiguration* configuration) {
  guiConfiguration = configuration;
}
