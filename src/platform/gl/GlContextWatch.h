#pragma once
// The GL context as the frame loop sees it. A browser may take the WebGL
// context at any moment (a phone short of memory, a GPU reset, a tab kept in
// the background): from Lost() on, frames neither tick nor draw, and the
// renderer lets go of every GPU object; after Restored(), the next frame makes
// them all again (programs, buffers, textures; meshes and the font atlas
// upload again as they are drawn) and play goes on where it stopped. When they
// cannot be made, frames stay stopped and the reason is given once.
#include <string>

namespace engine {

class GlRenderer;

class GlContextWatch {
 public:
  enum class State { Live, Lost, Restored, Failed };

  void Lost(GlRenderer& renderer);
  void Restored();
  // At the start of a frame: true when this frame may tick and draw (the
  // renderer's objects made again first after a restore). False while lost,
  // and after a failed restore, with the reason in `error` on the frame it failed.
  bool BeginFrame(GlRenderer& renderer, std::string* error);

  State Current() const { return state_; }
  int Losses() const { return losses_; }

 private:
  State state_ = State::Live;
  int losses_ = 0;
};

}  // namespace engine
