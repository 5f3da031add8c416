#pragma once
// Where an input action stands in its interaction.
namespace engine {

enum class InputActionPhase { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

const char* InputActionPhaseName(InputActionPhase phase);

}  // namespace engine
