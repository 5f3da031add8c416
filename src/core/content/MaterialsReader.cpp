/*
 * Fills the shared material table from the materials file, keyed by name. Each entry must give a
 * name, a hex colour and a known shader; an entry that fails is reported and skipped while the
 * rest are still read. Unusable entries are also passed to MaterialBroken, but a repeated name is
 * not, since its first definition stays in use.
 */
#include "core/content/MaterialsReader.h"

#include "core/ContentLoader.h"

namespace {

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Vec4> ParseHexColor(const std::string& text) {
  // Seven or nine characters leave whole pairs after the '#', so the inner loop below never reads
  // past the end.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int value = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char ch = text[k];
      int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                             : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    // For "#ff8000" the pairs give 255, 128 and 0, so the channels are 1, about 0.502 and 0. Alpha
    // keeps its initial 1 when there is no fourth pair.
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  return engine::Vec4(channels[0], channels[1], channels[2], channels[3]);
}

bool IsShader(const std::string& shader) {
  return shader == "lit" || shader == "unlit" || shader == "glow";
}

}  // namespace

void MaterialsReader::Read(ContentReading& reading) {
  using Json = ContentReading::Json;
  JsonFieldReader r = reading.Reader(ContentLoader::MATERIALS_FILE);
  auto json = reading.Open(r);
  if (!json) return;
  const Json* list = r.Array(*json, "", "Materials");
  if (!list) return;
  auto& materials = reading.Content().Materials;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string field = JsonFieldReader::Item("Materials", i);
    const Json& item = (*list)[i];
    if (!r.IsObject(item, field)) continue;
    std::string name, color, shader;
    bool ok = r.String(item, field, "Name", name);
    ok = r.String(item, field, "Color", color) && ok;
    ok = r.String(item, field, "Shader", shader) && ok;
    if (!ok) {
      // The name may be empty here, as the Name field itself can be what failed.
      reading.MaterialBroken(name);
      continue;
    }
    auto rgba = ParseHexColor(color);
    if (name.empty()) r.Problem(JsonFieldReader::Field(field, "Name"), "empty material name");
    if (!rgba)
      r.Problem(JsonFieldReader::Field(field, "Color"),
                "'" + color + "' is not #rrggbb or #rrggbbaa");
    if (!IsShader(shader))
      r.Problem(JsonFieldReader::Field(field, "Shader"),
                "unknown shader '" + shader + "' (lit, unlit, glow)");
    // Comes before the validity test, so a faulty second definition does not mark as broken a name
    // that already has a good material.
    if (materials.count(name)) {
      r.Problem(JsonFieldReader::Field(field, "Name"), "material '" + name + "' is defined twice");
      continue;
    }
    if (name.empty() || !rgba || !IsShader(shader)) {
      reading.MaterialBroken(name);
      continue;
    }
    materials[name] = std::make_shared<engine::Material>(name, *rgba, shader);
  }
}
