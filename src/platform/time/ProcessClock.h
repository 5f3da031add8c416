#pragma once
// How long this process has been running: what a first frame is timed
// against. Depends on nothing else of the engine, so that a bare program
// measuring the floor can take it alone.

namespace engine {

// Seconds since this process started (by the system's clock where it tells,
// else since the program's static initialisation).
double SecondsSinceProcessStart();

}  // namespace engine
