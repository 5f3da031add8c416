/*
 * Looks up materials and effects with the colour's number as the index. The lookups by colour go
 * through Entry, which throws naming the field when the number is outside the list; GetColor
 * searches the other way and returns -1 on a miss. Only GetRandomMat needs DependencyInjection to
 * have run.
 */
#include "core/AssetsConfiguration.h"

#include <stdexcept>

#include "core/LevelsConfiguration.h"

namespace {

template <class T>
const T& Entry(const std::vector<T>& items, MatColor color, const char* field) {
  auto index = static_cast<size_t>(static_cast<int>(color));
  // The limit is the list's actual length: with 3 entries, colour 3 throws.
  if (static_cast<int>(color) < 0 || index >= items.size())
    throw std::out_of_range(std::string("AssetsConfiguration.") + field +
                            " has no entry for colour " + MatColorName(color));
  return items[index];
}

}  // namespace

void AssetsConfiguration::DependencyInjection(LevelsConfiguration* levels) { levelConfig = levels; }

AssetsConfiguration::MaterialPair AssetsConfiguration::GetRandomMat() const {
  if (!levelConfig)
    throw std::logic_error("AssetsConfiguration has no LevelsConfiguration injected");
  return GetMat(levelConfig->GetRandomColor());
}

AssetsConfiguration::MaterialPair AssetsConfiguration::GetMat(MatColor color) const {
  return {Entry(BodyMaterials, color, "BodyMaterials"),
          Entry(HeadMaterials, color, "HeadMaterials")};
}

int AssetsConfiguration::GetColor(const engine::MaterialRef& mat) const {
  // The first match wins, so colours sharing one body material all come back as the lowest number.
  for (size_t i = 0; i < BodyMaterials.size(); ++i)
    if (BodyMaterials[i] == mat) return static_cast<int>(i);
  return -1;
}

engine::MaterialRef AssetsConfiguration::GetLightningMat(MatColor color) const {
  return Entry(LightingMaterials, color, "LightingMaterials");
}

const std::string& AssetsConfiguration::GetDeathParticle(MatColor color) const {
  return Entry(DeathParticles, color, "DeathParticles");
}
