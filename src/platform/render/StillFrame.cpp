/*
 * Flattens a frame into lists of numbers and compares them with those of the frame last kept.
 * Counts, settings and identities must match exactly, while shades and projected places may differ
 * by less than a small tolerance. AtRest writes the new description into next_, and Keep makes it
 * the one to compare with, so Keep belongs after the AtRest call for the frame that was drawn.
 */
#include "platform/render/StillFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/FontAtlas.h"

namespace engine {

namespace {

// Compares by representation rather than value: 0.0 and -0.0 count as different, and a NaN matches
// a NaN with the same bits.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// What a description is made of, and where a world point lands in pixels.
struct Writer {
  StillFrame::Frame frame;
  std::vector<uint32_t>& exact;
  std::vector<float>& shades;
  std::vector<float>& pixels;

  void Exact(float v) { exact.push_back(Bits(v)); }
  void Exact(Vec3 v) {
    for (int i = 0; i < 3; ++i) Exact(v[i]);
  }
  void Shade(float v) { shades.push_back(v); }
  void Shade(Vec4 v) {
    for (int i = 0; i < 4; ++i) Shade(v[i]);
  }
  void Shade(Vec3 v) {
    for (int i = 0; i < 3; ++i) Shade(v[i]);
  }
  // Counts go to the exact list, so a changed number of items is caught there before the float
  // lists are compared entry by entry.
  void Count(size_t n) { exact.push_back(static_cast<uint32_t>(n)); }
  void At(Vec3 world) {
    const Vec4 clip = frame.viewProj * Vec4(world, 1.0f);
    // Behind the eye a point has no place on the screen: its clip
    // coordinates stand for it, in units no move under a pixel can hide in.
    if (clip.w <= 1e-6f) {
      pixels.insert(pixels.end(), {clip.x * 1e3f, clip.y * 1e3f, clip.z * 1e3f});
      return;
    }
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(frame.framebuffer.x);
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(frame.framebuffer.y);
    // The trailing 0 gives a point three floats here as in the branch above, so an instance's four
    // points always fill its 12 slots.
    pixels.insert(pixels.end(), {x, y, 0.0f});
  }
};

}  // namespace

void StillFrame::Describe(const Frame& frame, Description& out) {
  out.exact.clear();
  out.shades.clear();
  out.ids.clear();
  out.pixels.clear();
  out.textures.clear();
  Writer w{frame, out.exact, out.shades, out.pixels};
  w.Count(static_cast<size_t>(frame.framebuffer.x));
  w.Count(static_cast<size_t>(frame.framebuffer.y));
  w.Exact(frame.windowPoints.x);
  w.Exact(frame.windowPoints.y);
  w.Shade(frame.clearColor);
  const DrawQueue& queue = *frame.queue;
  const auto& light = queue.Lighting();
  w.Shade(light.direction);
  w.Shade(light.color);
  w.Shade(light.ambient);

  w.Count(queue.Batches().size());
  for (const auto& batch : queue.Batches()) {
    // The address tells meshes apart, and the version catches new contents at the same address.
    out.ids.push_back(reinterpret_cast<uintptr_t>(batch.mesh.get()));
    out.ids.push_back(batch.mesh ? batch.mesh->Version() : 0);
    w.Count(static_cast<size_t>(batch.shader));
    w.Count(static_cast<size_t>(batch.transparent) | static_cast<size_t>(batch.mirrored) << 1 |
            static_cast<size_t>(batch.dissolving) << 2);
    w.Count(batch.instances.size());
    // The order of a batch's instances changes no opaque picture, and the
    // queue may give the same instances in another order (sorted by where
    // they stand): each is described on its own and the descriptions are
    // sorted, by colour in 8-bit steps and then by the whole pixel they
    // stand on.
    std::vector<InstanceRecord>& records = out.records;
    records.clear();
    std::vector<uint32_t> exact;
    std::vector<float> shades, pixels;
    Writer one{frame, exact, shades, pixels};
    for (const auto& inst : batch.instances) {
      InstanceRecord r;
      shades.clear();
      pixels.clear();
      one.Shade(inst.color);
      one.Shade(inst.params);
      const glm::mat4& m = inst.model;
      const Vec3 origin(m[3]);
      one.At(origin);
      for (int axis = 0; axis < 3; ++axis) one.At(origin + Vec3(m[axis]));
      std::copy(shades.begin(), shades.end(), r.shades.begin());
      std::copy(pixels.begin(), pixels.end(), r.pixels.begin());
      records.push_back(r);
    }
    std::sort(records.begin(), records.end(), [](const InstanceRecord& a, const InstanceRecord& b) {
      for (size_t i = 0; i < a.shades.size(); ++i) {
        // Whole steps let near-equal colours tie: 0.500 and 0.501 both round to 128, so the next
        // channel or the pixel decides.
        const long sa = std::lround(a.shades[i] * 255), sb = std::lround(b.shades[i] * 255);
        if (sa != sb) return sa < sb;
      }
      return std::make_pair(std::floor(a.pixels[0]), std::floor(a.pixels[1])) <
             std::make_pair(std::floor(b.pixels[0]), std::floor(b.pixels[1]));
    });
    for (const InstanceRecord& r : records) {
      out.shades.insert(out.shades.end(), r.shades.begin(), r.shades.end());
      out.pixels.insert(out.pixels.end(), r.pixels.begin(), r.pixels.end());
    }
  }
  w.Count(queue.Blobs().size());
  for (const auto& b : queue.Blobs()) {
    w.Shade(b.strength);
    w.At(b.center);
    // Points one radius away along x and z make a change of size show up as a move.
    w.At(b.center + Vec3(b.radius, 0, 0));
    w.At(b.center + Vec3(0, 0, b.radius));
  }
  for (const auto* sprites : {&queue.Sprites(), &queue.AdditiveSprites()}) {
    w.Count(sprites->size());
    for (const auto& s : *sprites) {
      w.Shade(s.color);
      w.At(s.position);
      w.At(s.position + Vec3(s.size, 0, 0));
      w.At(s.position + Vec3(0, s.size, 0));
    }
  }

  const ui::DrawList* overlay = frame.overlay;
  w.Count(overlay ? overlay->quads.size() : 0);
  // A null overlay and one without quads both count 0, but only the latter adds ids, so the two
  // still differ.
  if (!overlay) return;
  out.ids.push_back(reinterpret_cast<uintptr_t>(overlay->atlas));
  out.ids.push_back(overlay->atlas ? overlay->atlas->Version() : 0);
  out.textures = overlay->textures;
  // Overlay rectangles are in window points: a 1600-pixel framebuffer over 800 points doubles x. A
  // window without area falls back to 1, avoiding a division by zero.
  const Vec2 scale = frame.windowPoints.x > 0 && frame.windowPoints.y > 0
                         ? Vec2(frame.framebuffer) / frame.windowPoints
                         : Vec2(1.0f);
  auto rect = [&](const ui::Rect& r) {
    out.pixels.insert(out.pixels.end(),
                      {r.xMin * scale.x, r.yMin * scale.y, r.width * scale.x, r.height * scale.y});
  };
  for (const auto& q : overlay->quads) {
    w.Shade(q.color);
    for (int i = 0; i < 4; ++i) w.Exact(q.uv[i]);
    w.Count(static_cast<size_t>(q.shape));
    w.Count(static_cast<size_t>(q.texture + 2));
    w.Count(q.clipped ? 1 : 0);
    rect(q.rect);
    if (q.clipped) rect(q.clip);
    out.pixels.insert(out.pixels.end(), {q.cornerRadius * scale.x, q.outlineWidth * scale.x});
  }
}

bool StillFrame::AtRest(const Frame& frame) {
  // Describes the frame even when nothing is kept, because Keep needs the result.
  Describe(frame, next_);
  if (!kept_) return false;
  // Comparing with the frame last kept stops slow drift from hiding: at 0.1 pixel a frame, the
  // third differs by about 0.3 and fails.
  const Description& last = drawn_;
  if (next_.exact != last.exact || next_.ids != last.ids || next_.textures != last.textures ||
      next_.shades.size() != last.shades.size() || next_.pixels.size() != last.pixels.size())
    return false;
  auto within = [](const std::vector<float>& a, const std::vector<float>& b, float unseen) {
    // The negated test makes a NaN count as a change, as does a difference of exactly the limit.
    for (size_t i = 0; i < a.size(); ++i)
      if (!(std::fabs(a[i] - b[i]) < unseen)) return false;
    return true;
  };
  return within(next_.shades, last.shades, UNSEEN_SHADE) &&
         within(next_.pixels, last.pixels, UNSEEN_MOVE);
}

void StillFrame::Keep() {
  // Swapping lets the next Describe reuse the old lists' storage. A second Keep without an AtRest
  // between would bring the older description back.
  std::swap(drawn_, next_);
  kept_ = true;
}

}  // namespace engine
