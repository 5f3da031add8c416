#pragma once
// The floor the game's frames are measured against: a target of the game's
// size and samples per pixel (4x anti-aliasing unless told otherwise: the
// same as the game's frame it is measured against), cleared, one triangle
// drawn into it, and shown in the window, with as few GL objects as that
// takes. Raw GL, no engine: the bare window program links nothing else.
#include <GLES3/gl3.h>

#include <string>

// The game's phone-shaped window, which the bare window copies, and how many
// frames each start-up program (the bare window, the game) draws before it
// exits.
inline constexpr int kFloorWidth = 540;
inline constexpr int kFloorHeight = 960;
inline constexpr int kStartFrames = 60;

class BareScene {
 public:
  BareScene() = default;
  BareScene(const BareScene&) = delete;
  BareScene& operator=(const BareScene&) = delete;
  ~BareScene();

  // Needs a current context. `samples` 0 is a target of one sample per
  // pixel; more are held to the driver's most. False with the reason.
  bool Init(int width, int height, std::string& error, int samples = 4);
  int Samples() const { return samples_; }
  void Draw();

 private:
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint program_ = 0, vao_ = 0, fbo_ = 0, buffers_[2] = {0, 0};
};
