#pragma once
// Whether a frame would look like the last one drawn. A frame is described
// by what decides its picture: every mesh instance, blob shadow and particle
// where it lands in the framebuffer, every overlay quad's rectangle in
// pixels, every colour (and shade: a dissolve, a glow, a blob's strength),
// and every mesh, texture and setting exactly. A frame in which nothing moved
// a quarter of a pixel or more and no colour a quarter of an 8-bit step or
// more from the last frame drawn, and nothing else changed, is at rest: it need not be drawn, the
// window keeps its picture. On a settled board most frames are (the figures
// breathe by less than that), and drawing them would fill every pixel sixty
// times a second for nothing.
//
// An instance's place is its origin and the ends of its three axes (the
// model's columns: its size and turn as well as its position), which for
// the game's meshes of about one unit is where its corners go.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawQueue.h"
#include "platform/ui/DrawList.h"

namespace engine {

class StillFrame {
 public:
  // A move under this many pixels is not seen, nor a change of colour under
  // this much (a quarter of an 8-bit step: colours worked out anew each
  // frame differ in their last bits).
  static constexpr float UNSEEN_MOVE = 0.25f;
  static constexpr float UNSEEN_SHADE = 0.25f / 255.0f;

  struct Frame {
    const DrawQueue* queue = nullptr;
    const ui::DrawList* overlay = nullptr;  // may be null
    glm::mat4 viewProj{1.0f};
    Vec4 clearColor{0.0f};
    Vec2Int framebuffer{0, 0};
    Vec2 windowPoints{0.0f};
  };

  // Whether `frame` shows what the frame last kept did (false when none is
  // kept). Its description is held for Keep.
  bool AtRest(const Frame& frame);
  // The frame last given to AtRest was drawn: the next are compared with it.
  void Keep();
  // Nothing is kept: the next frame is drawn whatever it shows.
  void Forget() { kept_ = false; }

 private:
  // One mesh instance: its colour and params, and where its origin and the
  // ends of its axes land.
  struct InstanceRecord {
    std::array<float, 8> shades{};
    std::array<float, 12> pixels{};
  };
  struct Description {
    std::vector<uint32_t> exact;  // counts, kinds and the bits of sizes
    std::vector<float> shades;    // colours, dissolves, glows, blob strengths
    std::vector<uint64_t> ids;    // meshes and the font atlas, with their versions
    std::vector<std::string> textures;
    std::vector<float> pixels;            // places in framebuffer pixels
    std::vector<InstanceRecord> records;  // scratch for a batch's instances
  };
  static void Describe(const Frame& frame, Description& out);

  Description drawn_, next_;
  bool kept_ = false;  // whether drawn_ holds a frame
};

}  // namespace engine
