/*
 * Turns GUIConfiguration.json into a GUIConfiguration object and hands it to the shared content.
 * Each screen entry is checked by itself, so a bad one is reported and left out while the rest are
 * still read. Problems in single fields do not stop the object from being stored; only a file that
 * cannot be opened as an object leaves the content's GUI untouched.
 */
#include "core/content/GUIReader.h"

#include <algorithm>

#include "types/TemplateNames.h"

namespace {

// Narrower than ContentReading::IsTemplate, which would also accept an enemy or a level as a
// screen. These six names appear in that longer list too, so a new screen template belongs in
// both.
const std::vector<std::string>& ScreenTemplates() {
  static const std::vector<std::string> names = {
      TemplateNames::GAMEPLAY_SCREEN, TemplateNames::WIN_POPUP,      TemplateNames::LOSE_POPUP,
      TemplateNames::NO_MOVES_NOTICE, TemplateNames::SETTINGS_POPUP, TemplateNames::PAUSE_POPUP};
  return names;
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string text;
  // The separator goes in front of every name but the first, so two names give "A, B" with no
  // trailing comma.
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

}  // namespace

void GUIReader::Read(ContentReading& reading) {
  using Json = ContentReading::Json;
  JsonFieldReader r = reading.Reader(ContentReading::ConfigFile(GUIConfiguration::CLASS_NAME),
                                     GUIConfiguration::CLASS_NAME);
  auto json = reading.Open(r);
  if (!json) return;
  auto g = std::make_shared<GUIConfiguration>();
  g->SetName(GUIConfiguration::CLASS_NAME);
  if (const Json* list = r.Array(*json, "", "AllGUIScreens")) {
    for (size_t i = 0; i < list->size(); ++i) {
      std::string field = JsonFieldReader::Item("AllGUIScreens", i);
      const Json& item = (*list)[i];
      if (!r.IsObject(item, field)) continue;
      GUIConfiguration::ScreenTemplate screen;
      std::string type;
      bool ok = r.String(item, field, "Template", screen.Template);
      // The read comes before "&& ok" on purpose: with the operands swapped, a bad Template would
      // short-circuit and a bad GUIScreenType in the same entry would go unread until the next
      // run.
      ok = r.String(item, field, "GUIScreenType", type) && ok;
      if (!ok) continue;
      const auto& templates = ScreenTemplates();
      if (std::find(templates.begin(), templates.end(), screen.Template) == templates.end()) {
        r.Problem(JsonFieldReader::Field(field, "Template"),
                  "unknown screen template '" + screen.Template + "' (" + ListOf(templates) + ")");
        continue;
      }
      auto parsed = ParseGUIScreenType(type);
      if (!parsed) {
        r.Problem(JsonFieldReader::Field(field, "GUIScreenType"),
                  "unknown screen type '" + type + "'");
        continue;
      }
      screen.GUIScreenType = *parsed;
      // Reached only when both the template and the type are known, so the list holds complete
      // entries, in file order.
      g->AllGUIScreens.push_back(screen);
    }
  }
  // Settings with defaults: a file may leave them out. Bounds: ContentRanges.
  r.Bool(*json, "", "ForceSafeAreaForIphone", g->ForceSafeAreaForIphone, false);
  // The whole block may be left out, but the four sides are read without the trailing false that
  // marks an optional field, so a block that is present has to give all of them.
  if (const Json* pad = r.Object(*json, "", "SafeAreaPadding", false)) {
    r.Int(*pad, "SafeAreaPadding", "left", g->SafeAreaPadding.left);
    r.Int(*pad, "SafeAreaPadding", "right", g->SafeAreaPadding.right);
    r.Int(*pad, "SafeAreaPadding", "top", g->SafeAreaPadding.top);
    r.Int(*pad, "SafeAreaPadding", "bottom", g->SafeAreaPadding.bottom);
  }
  r.Bool(*json, "", "AdsEnabled", g->AdsEnabled, false);
  r.Float(*json, "", "winPanelDelay", g->winPanelDelay, false);
  r.Float(*json, "", "winPanelWithExplosivesDelay", g->winPanelWithExplosivesDelay, false);
  r.String(*json, "", "privacyPolicyURL", g->privacyPolicyURL, false);
  r.Float(*json, "", "showScreenTime", g->showScreenTime, false);
  r.Float(*json, "", "hideScreenTime", g->hideScreenTime, false);
  r.Float(*json, "", "showPopupTime", g->showPopupTime, false);
  r.Float(*json, "", "hidePopusTime", g->hidePopusTime, false);
  reading.Content().GUI = g;
}
