#include "platform/gl/GlContextWatch.h"

#include "platform/gl/GlRenderer.h"

namespace engine {

void GlContextWatch::Lost(GlRenderer& renderer) {
  if (state_ == State::Lost) return;
  ++losses_;
  state_ = State::Lost;
  // The objects died with the context; deleting them is harmless there, and
  // nothing may use their old names after a restore.
  renderer.Release();
}

void GlContextWatch::Restored() {
  if (state_ == State::Lost || state_ == State::Failed) state_ = State::Restored;
}

bool GlContextWatch::BeginFrame(GlRenderer& renderer, std::string* error) {
  switch (state_) {
    case State::Live:
      return true;
    case State::Lost:
    case State::Failed:
      return false;
    case State::Restored:
      break;
  }
  std::string why;
  if (!renderer.Init(&why)) {
    renderer.Release();
    state_ = State::Failed;
    if (error) *error = "the picture could not be made again after the GPU was lost: " + why;
    return false;
  }
  state_ = State::Live;
  return true;
}

}  // namespace engine
