#pragma once
// Names of the looks a level can be dressed in (the level file's optional
// "Look"): the field, road, side props, castle roof and banners and the light
// of a stretch of levels. The looks themselves are drawn by the app (src/app);
// content files name them with these texts. A level without a look is a meadow.
#include <array>
#include <string_view>

namespace LookNames {

inline constexpr const char* MEADOW = "Meadow";
inline constexpr const char* AUTUMN = "Autumn";
inline constexpr const char* DESERT = "Desert";
inline constexpr const char* SNOW = "Snow";
inline constexpr const char* DUSK = "Dusk";

inline constexpr std::array<const char*, 5> ALL = {MEADOW, AUTUMN, DESERT, SNOW, DUSK};

inline bool IsKnown(std::string_view name) {
  for (const char* look : ALL)
    if (name == look) return true;
  return false;
}

}  // namespace LookNames
