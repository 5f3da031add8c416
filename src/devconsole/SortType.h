#pragma once
// The orders of the console's log view (the sort drop-down's option index).
#include <cstdint>

namespace KIVExtensions::ConfigGUI {

enum class SortType : int32_t { Ascending = 0, Descending = 1, ByTypeAsc = 2, ByTypeDesc = 3 };

}  // namespace KIVExtensions::ConfigGUI
