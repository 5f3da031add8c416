/*
 * Builds an AssetsConfiguration from its JSON file and stores it in the content being loaded.
 * Materials are resolved to references here, so they must have been loaded before; templates stay
 * plain names that are only checked against the known list. A bad field records a problem and
 * reading goes on, so one run can report several faults.
 */
#include "core/content/AssetsReader.h"

namespace {

using Json = ContentReading::Json;

void Template(JsonFieldReader& r, const Json& json, const char* key, std::string& out) {
  if (!r.String(json, "", key, out)) return;
  // An unknown name stays in `out`; only the recorded problem tells it from a good one.
  if (!ContentReading::IsTemplate(out)) r.Problem(key, "unknown template '" + out + "'");
}

void Materials(ContentReading& reading, JsonFieldReader& r, const Json& json, const char* key,
               std::vector<engine::MaterialRef>& out) {
  const Json* list = ContentReading::PerColour(r, json, key);
  if (!list) return;
  // An entry that cannot be resolved is added as a null material, which keeps entry i in place for
  // colour i.
  for (size_t i = 0; i < list->size(); ++i)
    out.push_back(reading.MaterialNamed(r, JsonFieldReader::Item(key, i), (*list)[i]));
}

}  // namespace

void AssetsReader::Read(ContentReading& reading) {
  JsonFieldReader r = reading.Reader(ContentReading::ConfigFile(AssetsConfiguration::CLASS_NAME),
                                     AssetsConfiguration::CLASS_NAME);
  auto json = reading.Open(r);
  // Without a usable JSON object, Assets is left as it was.
  if (!json) return;
  auto a = std::make_shared<AssetsConfiguration>();
  a->SetName(AssetsConfiguration::CLASS_NAME);
  Template(r, *json, "EnemyPrefab", a->EnemyPrefab);
  Template(r, *json, "BarricadePrefab", a->BarricadePrefab);
  Template(r, *json, "ArrowPrefab", a->ArrowPrefab);
  Template(r, *json, "HandPrefab", a->HandPrefab);
  Template(r, *json, "BckgdPrefab", a->BckgdPrefab);
  Template(r, *json, "IceCube", a->IceCube);
  Materials(reading, r, *json, "BodyMaterials", a->BodyMaterials);
  Materials(reading, r, *json, "HeadMaterials", a->HeadMaterials);
  Materials(reading, r, *json, "LightingMaterials", a->LightingMaterials);
  if (const Json* gray = r.Member(*json, "", "GrayMaterial"))
    a->GrayMaterial = reading.MaterialNamed(r, "GrayMaterial", *gray);
  // The same check as Template, done by hand because list entries have a position instead of a
  // key.
  if (const Json* list = ContentReading::PerColour(r, *json, "DeathParticles")) {
    for (size_t i = 0; i < list->size(); ++i) {
      std::string field = JsonFieldReader::Item("DeathParticles", i), name;
      if (!r.StringValue((*list)[i], field, name)) continue;
      if (!ContentReading::IsTemplate(name)) r.Problem(field, "unknown template '" + name + "'");
      a->DeathParticles.push_back(name);
    }
  }
  Template(r, *json, "FireExplosionParticle", a->FireExplosionParticle);
  Template(r, *json, "LightningExplosionParticle", a->LightningExplosionParticle);
  Template(r, *json, "LightningStrikeParticle", a->LightningStrikeParticle);
  Template(r, *json, "IceTrail", a->IceTrail);
  Template(r, *json, "HelmetParticle", a->HelmetParticle);
  // Stored even when fields had problems, so a filled Assets does not mean the file was free of
  // them.
  reading.Content().Assets = a;
}
