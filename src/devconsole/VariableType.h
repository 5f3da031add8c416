#pragma once
// How a tunable field is saved: a changed Conflict field waits for the tester's
// confirmation on the warning panel, a Normal field is saved at once.
#include <cstdint>

namespace KIVExtensions::ConfigGUI {

enum class VariableType : int32_t { Conflict = 0, Normal = 1 };

}  // namespace KIVExtensions::ConfigGUI
