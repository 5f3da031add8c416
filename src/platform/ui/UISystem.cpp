/*
 * Keeps the registered canvases and event systems, and works out from them what is drawn and what
 * a point on the screen hits. Elements() walks the object tree of each root canvas and returns its
 * graphics from back to front, with the clip, opacity and group state they inherit.
 * BuildDrawList() fills the draw list in that order and RaycastAll() reads it backwards, so
 * drawing and hit testing agree on what is on top.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

UISystem::UISystem(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddFrameSystem(FrameStage::Input, [this] { LayoutCanvases(); });
}

// The frame callback captures this, so it must not outlive the object.
UISystem::~UISystem() { engine_.RemoveFrameSystem(systemId_); }

UISystem& UISystem::Current() { return Engine::Current().Service<UISystem>(); }

FontLibrary& UISystem::Fonts() { return engine_.Service<FontLibrary>(); }

void UISystem::AddCanvas(Canvas* canvas) {
  // Removing first keeps a canvas from being listed twice. One added again moves to the end, and
  // so above others of equal sortingOrder.
  RemoveCanvas(canvas);
  canvases_.push_back({Weak<Canvas>(canvas), nextSerial_++});
}

void UISystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [canvas](const Registered& r) {
                                   // Entries whose canvas has been destroyed are dropped along the
                                   // way.
                                   return !r.canvas || r.canvas.Get() == canvas;
                                 }),
                  canvases_.end());
}

void UISystem::AddEventSystem(EventSystem* system) {
  RemoveEventSystem(system);
  eventSystems_.emplace_back(system);
}

void UISystem::RemoveEventSystem(EventSystem* system) {
  eventSystems_.erase(
      std::remove_if(eventSystems_.begin(), eventSystems_.end(),
                     [system](const Weak<EventSystem>& e) { return !e || e.Get() == system; }),
      eventSystems_.end());
}

EventSystem* UISystem::CurrentEventSystem() const {
  // Searched from the back: the latest registered system that is active and enabled wins, and an
  // earlier one takes over when it is switched off.
  for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
    if (EventSystem* e = it->Get(); e && e->IsActiveAndEnabled()) return e;
  return nullptr;
}

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<std::pair<Canvas*, uint64_t>> roots;
  for (auto& r : canvases_) {
    Canvas* c = r.canvas.Get();
    if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back({c, r.serial});
  }
  // The sort is stable, so canvases with equal sortingOrder keep their registration order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  std::vector<Canvas*> out;
  for (auto& [c, serial] : roots) out.push_back(c);
  return out;
}

namespace {

// Graphics that are sorted as one block: those of a root canvas, or of a nested canvas with its
// own sorting.
struct Batch {
  int order;
  std::vector<UISystem::Element> elements;
};

// Passed down the walk by value, so what one child's groups and masks change does not reach its
// siblings.
struct Inherited {
  CanvasGroup::State group;
  Graphic::DrawState draw;
};

void Visit(GameObject& object, Inherited state, size_t batch, std::vector<Batch>& batches,
           bool isRoot) {
  // Testing the object's own flag is enough, since the walk never gets below an inactive parent.
  if (!object.ActiveSelf()) return;
  Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas && !canvas->Enabled()) return;  // a switched-off canvas hides its subtree
  if (canvas && !isRoot && canvas->overrideSorting) {
    batches.push_back({canvas->sortingOrder, {}});
    // An index rather than a reference, because a nested canvas further down may grow the vector
    // and move its batches.
    batch = batches.size() - 1;
  }
  for (auto* group : object.GetComponents<CanvasGroup>())
    if (group->Enabled()) state.group = group->Apply(state.group);
  for (auto* mask : object.GetComponents<RectMask2D>()) {
    if (!mask->Enabled()) continue;
    Rect r = mask->ScreenClipRect();
    // The first mask is taken as it is, as there is no earlier clip to intersect with. Masks come
    // before graphics, so a mask also clips the graphics on its own object.
    state.draw.clip = state.draw.clipped ? state.draw.clip.Intersect(r) : r;
    state.draw.clipped = true;
  }
  state.draw.alpha = state.group.alpha;
  for (auto* graphic : object.GetComponents<Graphic>()) {
    if (!graphic->IsActiveAndEnabled()) continue;
    batches[batch].elements.push_back({graphic, batches[batch].order, state.draw, state.group});
  }
  // Index loop: a child is never added while we walk, but keep it cheap.
  const auto& children = object.Children();
  for (size_t i = 0; i < children.size(); ++i) Visit(*children[i], state, batch, batches, false);
}

}  // namespace

std::vector<UISystem::Element> UISystem::Elements() const {
  std::vector<Batch> batches;
  for (Canvas* root : RootCanvases()) {
    Inherited state;
    // The walk starts at the canvas, so groups on the objects above it have to be resolved here.
    if (GameObject* parent = root->gameObject().Parent())
      state.group = CanvasGroup::Resolve(*parent);
    batches.push_back({root->sortingOrder, {}});
    Visit(root->gameObject(), state, batches.size() - 1, batches, true);
  }
  // Lets a nested canvas rise above other roots: roots of order 0 and 3, with a nested canvas of
  // order 5 in the first, give batches 0, 5, 3, sorted to 0, 3, 5.
  std::stable_sort(batches.begin(), batches.end(),
                   [](const Batch& a, const Batch& b) { return a.order < b.order; });
  std::vector<Element> out;
  for (auto& b : batches)
    for (auto& e : b.elements) out.push_back(e);
  return out;
}

std::vector<UISystem::RaycastResult> UISystem::RaycastAll(Vec2 point) const {
  std::vector<RaycastResult> hits;
  auto elements = Elements();
  // Back to front in reverse, so the first hit is the topmost, which Raycast() relies on.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const Element& e = *it;
    // Opacity is not tested: a graphic faded to zero, which BuildDrawList() skips, can still be
    // hit.
    if (!e.graphic->raycastTarget || !e.group.blocksRaycasts) continue;
    if (e.draw.clipped && !e.draw.clip.Contains(point)) continue;
    if (!e.graphic->ContainsScreenPoint(point)) continue;
    hits.push_back({&e.graphic->gameObject(), e.graphic, e.sortingOrder});
  }
  return hits;
}

GameObject* UISystem::Raycast(Vec2 point) const {
  auto hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

void UISystem::BuildDrawList(DrawList& out) {
  FontAtlas& atlas = Fonts().Atlas();
  // Two tries: if the atlas had to start over while glyphs were added, the
  // glyphs placed before that point are stale and the list is built again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.Clear();
    out.screenWidth = engine_.Screen().width;
    out.screenHeight = engine_.Screen().height;
    out.atlas = &atlas;
    uint64_t clears = atlas.ClearCount();
    for (const Element& e : Elements()) {
      if (e.draw.alpha <= 0) continue;
      // An exception from one graphic is kept from stopping the others.
      Log::Guard([&] { e.graphic->Populate(out, e.draw); });
    }
    // An unchanged count means that no glyph placed in this pass was lost. After the second try
    // the list is kept either way.
    if (atlas.ClearCount() == clears) break;
  }
  // Read only after all graphics are in, since the atlas may grow meanwhile: pixel 64 is 0.25 in a
  // width of 256 but 0.125 in 512.
  float w = static_cast<float>(atlas.Width()), h = static_cast<float>(atlas.Height());
  for (auto& q : out.quads)
    if (q.texture == DrawList::FONT_ATLAS) q.uv /= Vec4(w, h, w, h);
}

DrawList UISystem::BuildDrawList() {
  DrawList list;
  BuildDrawList(list);
  return list;
}

void UISystem::LayoutCanvases() {
  for (Canvas* canvas : RootCanvases()) canvas->LayoutIfScreenChanged();
}

}  // namespace engine::ui
