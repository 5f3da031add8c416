#pragma once
// The common base of the game's own failures. Nothing in the game catches
// them: they travel up to the frame loop, which writes them to the engine log.
#include <stdexcept>
#include <string>

class GameException : public std::runtime_error {
 public:
  explicit GameException(const std::string& message) : std::runtime_error(message) {}
};
