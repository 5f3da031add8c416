// The console's files through the game's start and a visit to the console,
// with the game's own content. The input is the marker's text, then the SAVE
// records of the game's tunable fields in their order, each part ended by a
// zero byte; a part of the one byte 0x01 puts a folder in the file's place.
// Whatever they hold, the start and the visit return; every field holds its
// authored value or the one its file holds, never a value its bounds refuse
// and never a zero from a file that could not be used; such a file is kept
// aside with its bytes and nothing takes its place at the visit; the marker
// is written again only when it could be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "core/ContentLoader.h"
#include "devconsole/GUIConfigStorage.h"
#include "devconsole/GUISerializable.h"
#include "devconsole/ValueRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

using namespace KIVExtensions::ConfigGUI;
namespace fs = std::filesystem;

namespace {

struct Setup {
  std::string dir;
  Setup() {
    dir = MakeFuzzScratchFolder();
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir);
    engine::Paths::SetResourcesPath(TAPFORT_DEFAULT_CONTENT_DIR);
  }
};

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "console files: %s\n", what.c_str());
  std::abort();
}

std::string ReadOr(const std::string& path, const std::string& otherwise) {
  try {
    return engine::Files::ReadAllText(path);
  } catch (const engine::FileError&) {
    return otherwise;
  }
}

struct Tunable {
  Configuration* asset;
  TunableField field;
  std::string key;
  TunableValue authored;
};

constexpr char kFolder = '\x01';

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  fs::remove_all(setup.dir);
  fs::create_directories(setup.dir);
  ContentLoader loader = ContentLoader::FromFolder(TAPFORT_DEFAULT_CONTENT_DIR);
  if (!loader.Ok()) Broken("the game's content does not load");
  const auto configurations = loader.Content()->Configurations();
  std::vector<Tunable> tunables;
  for (const auto& asset : configurations)
    for (const TunableField& field : GUISerializable::FieldsOf(*asset))
      tunables.push_back(
          {asset.get(), field, "GUI_" + field.Name + "_" + asset->Name(), field.Read(*asset)});

  // The input's parts: the marker, then one record per field.
  std::vector<std::optional<std::string>> parts;
  std::string part;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      part += static_cast<char>(data[i]);
    } else {
      parts.emplace_back(part);
      part.clear();
    }
  }
  if (!part.empty()) parts.emplace_back(part);
  parts.resize(tunables.size() + 1);
  GUIConfigStorage({}, GUIConfigSO::Load()).CheckDir();
  const std::string marker = setup.dir + "/" + GUIConfigStorage::SAVE_MARKER;
  const std::string save = setup.dir + "/" + GUIConfigStorage::DATA_FOLDER + "/SAVE/";
  auto place = [](const std::string& path, const std::optional<std::string>& text) {
    if (!text) return;
    if (*text == std::string(1, kFolder))
      fs::create_directory(path);
    else
      engine::Files::WriteAllText(path, *text);
  };
  place(marker, parts[0]);
  for (size_t i = 0; i < tunables.size(); ++i) place(save + tunables[i].key, parts[i + 1]);

  // What each record gives its field, and whether it is one the console
  // keeps: read and taken, or read and holding no value (a string record
  // without its string), which leaves its field as it is.
  std::vector<std::optional<TunableValue>> usable(tunables.size());
  std::vector<bool> kept(tunables.size(), false);
  for (size_t i = 0; i < tunables.size(); ++i) {
    const auto& text = parts[i + 1];
    kept[i] = !text;
    if (!text || text->empty() || *text == std::string(1, kFolder)) continue;
    try {
      TunableValue value = ValueRecord::Parse(tunables[i].field.Kind, *text, "fuzz");
      if (!value.HasValue()) {
        kept[i] = true;
      } else if (!tunables[i].field.Refusal(*tunables[i].asset, value)) {
        usable[i] = value;
        kept[i] = true;
      }
    } catch (const RecordError&) {
    }
  }
  // Whether the saved values count: as the marker says when it can be read,
  // else (a damaged one) whenever a SAVE file is there.
  bool markerRead = false, markerSays = false, anyFile = false;
  if (parts[0] && !parts[0]->empty()) {
    try {
      const auto json = nlohmann::json::parse(*parts[0]);
      const auto exists = json.is_object() ? json.find("Exists") : json.end();
      markerRead = json.is_object() && (exists == json.end() || exists->is_boolean());
      markerSays = markerRead && exists != json.end() && exists->get<bool>();
    } catch (const nlohmann::json::exception&) {
    }
  }
  for (size_t i = 1; i < parts.size(); ++i)
    anyFile = anyFile || (parts[i] && *parts[i] != std::string(1, kFolder));
  const bool applied = markerRead ? markerSays : parts[0] && anyFile;
  if (!applied) {
    // Nothing is read: the files are the console's to store over.
    for (size_t i = 0; i < tunables.size(); ++i) {
      usable[i].reset();
      kept[i] = !parts[i + 1] || *parts[i + 1] != std::string(1, kFolder);
    }
  }

  // The game's start, then the console's own start-up with its store.
  GUIConfigStorage::ApplySavedValues(configurations);
  for (size_t i = 0; i < tunables.size(); ++i) {
    const Tunable& t = tunables[i];
    const TunableValue now = t.field.Read(*t.asset);
    if (!(now == t.authored) && !(usable[i] && now == *usable[i]))
      Broken(t.key + " holds " + ValueRecord::ToJson(now) + " after the start");
  }
  GUIConfigStorage visit(configurations, GUIConfigSO::Load());
  visit.CheckDir();
  visit.ReadSaveExists();
  visit.FindVariables();
  if (visit.SerializeExists().Exists) visit.ReadVariablesFromPrefs();
  visit.SaveVariablesInPrefs(GUIConfigStorage::StoreKind::StartUp);

  for (size_t i = 0; i < tunables.size(); ++i) {
    const Tunable& t = tunables[i];
    const TunableValue now = t.field.Read(*t.asset);
    if (!(now == t.authored) && !(usable[i] && now == *usable[i]))
      Broken(t.key + " holds " + ValueRecord::ToJson(now) + " after the visit");
    const std::string file = save + t.key;
    const auto& text = parts[i + 1];
    if (kept[i]) {
      if (ReadOr(file, "") != ValueRecord::ToJson(now)) Broken(t.key + " not stored again");
      continue;
    }
    if (!applied) {
      // A folder that was never read: the store could not write there.
      if (!fs::is_directory(file)) Broken(t.key + " folder gone unread");
      continue;
    }
    // Could not be used: kept aside as it was, nothing in its place.
    if (fs::exists(fs::symlink_status(file))) Broken(t.key + " written back at the visit");
    if (*text == std::string(1, kFolder)) {
      if (!fs::is_directory(file + ".corrupt")) Broken(t.key + " folder not kept aside");
    } else if (ReadOr(file + ".corrupt", "\x01missing") != *text) {
      Broken(t.key + " not kept aside whole");
    }
  }
  if (parts[0]) {
    const bool present = fs::exists(fs::symlink_status(marker));
    if (markerRead != present) Broken(markerRead ? "marker lost" : "damaged marker written back");
    if (!markerRead && *parts[0] != std::string(1, kFolder) &&
        ReadOr(marker + ".corrupt", "\x01missing") != *parts[0])
      Broken("marker not kept aside whole");
  }
  return 0;
}
