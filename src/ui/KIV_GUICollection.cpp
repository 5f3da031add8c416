/*
 * Flies items from a start point to a target by turning both into panel positions and scheduling
 * one delayed call per item. When a call fires, MakeItem creates the item under the holder panel
 * and tweens carry it to Arrive, which counts it off and destroys it. The two counters belong to
 * the component, not to a batch, and a callback runs when the number in progress falls to zero.
 * HolderPanel must be set before items are requested.
 */
#include "ui/KIV_GUICollection.h"

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UITweens.h"

using engine::Vec2;
using engine::ui::RectTransform;

namespace {
constexpr float kHopHeight = 50;
const Vec2 kArrivalSize(50.0f, 50.0f);
}  // namespace

void KIV_GUICollection::Awake() { mainCamera = engine::Camera::Main(); }

Vec2 KIV_GUICollection::WorldToPanelPoint(engine::Vec3 world) const {
  // Without a main camera the point counts as (0, 0), which comes out below as minus half the
  // screen's width and height.
  const engine::Vec3 s = mainCamera ? mainCamera->WorldToScreenPoint(world) : engine::Vec3(0.0f);
  // Moves the origin from the screen's corner to its centre: on a 1080 by 1920 screen, (540, 960)
  // becomes (0, 0) and (0, 0) becomes (-540, -960).
  return Vec2(s.x - static_cast<float>(engine::ui::Screen::Width()) * 0.5f,
              s.y - static_cast<float>(engine::ui::Screen::Height()) * 0.5f);
}

Vec2 KIV_GUICollection::SwitchToRectTransform(const RectTransform& from, const RectTransform& to) {
  const engine::ui::Rect r = from.rect();
  // The rectangle's centre as an offset from the element's own origin: a width of 100 gives 0 when
  // xMin is -50, and 50 when xMin is 0.
  const Vec2 c(r.width * 0.5f + r.xMin, r.height * 0.5f + r.yMin);
  const Vec2 p(from.transform().Position());
  Vec2 q(0.0f);
  to.ScreenPointToLocalPointInRectangle(p + c, q);
  const engine::ui::Rect r2 = to.rect();
  const Vec2 c2(r2.width * 0.5f + r2.xMin, r2.height * 0.5f + r2.yMin);
  // Taking off the panel's own centre makes the point relative to that centre, wherever the
  // panel's origin lies. For a panel 800 wide with xMin 0, a point in the middle has q.x 400 and
  // c2.x 400, which leaves just the panel's anchored x.
  return to.AnchoredPosition() + q - c2;
}

Vec2 KIV_GUICollection::GetRectTransformPositionOnHolderPanel(RectTransform* rt) const {
  return SwitchToRectTransform(*rt, *HolderPanel);
}

void KIV_GUICollection::AddPrefabOnWorldPositionWithDelay(const std::string& uiPrefab,
                                                          Callback callbackAction,
                                                          engine::Vec3 fromWordlPos,
                                                          RectTransform* toRT, float delay,
                                                          int uiPrefabCount) {
  const Vec2 from = WorldToPanelPoint(fromWordlPos);
  // The target is worked out now, not when the items start, so they fly to where it stood at the
  // time of the call even if it moves during the delay.
  const Vec2 to = SwitchToRectTransform(*toRT, *HolderPanel);
  AddPrefabOnScreenPositionWithDelay(uiPrefab, std::move(callbackAction), from, to, delay,
                                     uiPrefabCount);
}

void KIV_GUICollection::AddPrefabOnRectTransformPositionWithDelay(const std::string& uiPrefab,
                                                                  Callback callbackAction,
                                                                  RectTransform* fromRT,
                                                                  RectTransform* toRT, float delay,
                                                                  int starsCount) {
  const Vec2 to = SwitchToRectTransform(*toRT, *HolderPanel);
  const Vec2 from = SwitchToRectTransform(*fromRT, *HolderPanel);
  AddPrefabOnScreenPositionWithDelay(uiPrefab, std::move(callbackAction), from, to, delay,
                                     starsCount);
}

void KIV_GUICollection::AddPrefabOnScreenPositionWithDelay(const std::string& uiPrefab,
                                                           Callback callbackAction,
                                                           Vec2 fromScreenPos, Vec2 toScreenPos,
                                                           float delay, int uiPrefabCount) {
  prefabCount = uiPrefabCount;
  // Up to 10 items scatter within 100 units of the start, and larger bursts within 150.
  const float radius = uiPrefabCount <= 10 ? 100.0f : 150.0f;
  for (int i = 0; i < uiPrefabCount; ++i) {
    // Counted when scheduled rather than when made, so the whole batch is on the count before its
    // first item can arrive; otherwise an early arrival could bring the count to zero and run the
    // callback too soon. A batch of zero items schedules nothing and its callback does not run.
    ++animsInProgress;
    Vec2 start = fromScreenPos;
    // The first item starts exactly at the given point and only the others are scattered.
    if (i > 0) {
      const engine::Vec3 u = engine::Random::InsideUnitSphere();
      // Two coordinates of a point in the unit sphere give an offset no longer than the radius: x
      // 0.3 and z -0.4 with radius 100 move the start by (30, -40).
      start = fromScreenPos + radius * Vec2(u.x, u.z);
    }
    // The name and the callback are captured by copy, since the call runs after this method has
    // returned and its parameters are gone.
    engine::Tweens::DelayedCall(this, delay, [this, uiPrefab, callbackAction, start, toScreenPos] {
      AddPrefabOnScreenPosition(uiPrefab, callbackAction, start, toScreenPos);
    });
  }
}

void KIV_GUICollection::AddPrefabInSeriesOnWorldPositionWithDelay(const std::string& uiPrefab,
                                                                  Callback callbackAction,
                                                                  engine::Vec3 fromWordlPos,
                                                                  RectTransform* toRT, float delay,
                                                                  int uiPrefabCount) {
  const Vec2 from = WorldToPanelPoint(fromWordlPos);
  const Vec2 to = SwitchToRectTransform(*toRT, *HolderPanel);
  prefabCount = uiPrefabCount;
  for (int i = 0; i < uiPrefabCount; ++i) {
    ++animsInProgress;
    engine::Tweens::DelayedCall(
        this, static_cast<float>(i) * delay, [this, uiPrefab, callbackAction, from, to] {
          AddSinglePrefabOnScreenPosition(uiPrefab, callbackAction, from, to);
        });
  }
}

RectTransform* KIV_GUICollection::MakeItem(const std::string& uiPrefab, Vec2 at) {
  engine::Scene& scene = gameObject().GetScene();
  engine::GameObject* go = scene.Instantiate(uiPrefab, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0),
                                             &HolderPanel->transform());
  auto* rt = go->GetComponent<RectTransform>();
  // The placing here and the tweens afterwards need a RectTransform, so a template without one is
  // given it.
  if (!rt) rt = go->AddComponent<RectTransform>();
  rt->SetAnchoredPosition(at);
  return rt;
}

void KIV_GUICollection::AddPrefabOnScreenPosition(const std::string& uiPrefab,
                                                  Callback callbackAction, Vec2 fromScreenPos,
                                                  Vec2 toScreenPos) {
  RectTransform* rt = MakeItem(uiPrefab, fromScreenPos);
  // The items may outlive this component (they belong to the holder panel).
  engine::Weak<RectTransform> item(rt);
  engine::Weak<KIV_GUICollection> self(this);
  // Copied to a local so that the completion step below does not have to read it from this
  // component, which may be gone by then.
  const float flight = StarToPanelAnimTime;
  // The flight is chained to the end of the hop. With the default times the hop takes 0.2 seconds
  // and the flight 0.8, so an item arrives about one second after it is made.
  engine::ui::UITweens::DOAnchorPos(*rt, fromScreenPos + Vec2(0.0f, kHopHeight),
                                    StarPunchScaleAnimTime)
      .OnComplete([self, item, callbackAction, toScreenPos, flight] {
        RectTransform* r = item.Get();
        if (!r) return;
        // Size and position run side by side for the same time; the arrival hangs on the position
        // tween alone.
        engine::ui::UITweens::DOSizeDelta(*r, kArrivalSize, flight).SetEase(engine::Ease::InQuart);
        engine::ui::UITweens::DOAnchorPos(*r, toScreenPos, flight)
            .SetEase(engine::Ease::InQuart)
            .OnComplete([self, item, callbackAction] {
              RectTransform* arrived = item.Get();
              if (arrived && self) self->Arrive(arrived->gameObject(), callbackAction);
            });
      });
}

void KIV_GUICollection::AddSinglePrefabOnScreenPositionWithHop(const std::string& uiPrefab,
                                                               Callback callbackAction,
                                                               Vec2 fromScreenPos,
                                                               Vec2 toScreenPos) {
  AddPrefabOnScreenPosition(uiPrefab, std::move(callbackAction), fromScreenPos, toScreenPos);
}

void KIV_GUICollection::AddSinglePrefabOnScreenPosition(const std::string& uiPrefab,
                                                        Callback callbackAction, Vec2 fromScreenPos,
                                                        Vec2 toScreenPos) {
  RectTransform* rt = MakeItem(uiPrefab, fromScreenPos);
  engine::Weak<RectTransform> item(rt);
  engine::Weak<KIV_GUICollection> self(this);
  // The size settles at 0.3 seconds and the flight ends at 0.4, so the item has its final size
  // before it arrives.
  engine::ui::UITweens::DOSizeDelta(*rt, kArrivalSize, 0.3f).SetEase(engine::Ease::InQuart);
  engine::ui::UITweens::DOAnchorPos(*rt, toScreenPos, 0.4f)
      .SetEase(engine::Ease::InQuart)
      .OnComplete([self, item, callbackAction] {
        RectTransform* arrived = item.Get();
        if (arrived && self) self->Arrive(arrived->gameObject(), callbackAction);
      });
}

void KIV_GUICollection::Arrive(engine::GameObject& item, const Callback& callbackAction) {
  --animsInProgress;
  // Tested after the decrement: three items alone take the count through 2, 1 and 0, and the third
  // arrival calls back with 3. An empty callback is skipped, because calling an empty
  // std::function throws.
  if (animsInProgress == 0 && callbackAction) callbackAction(prefabCount);
  // Destroyed after a short delay rather than here, as this runs inside the completion step of the
  // item's own tween.
  item.GetScene().Destroy(&item, 0.01f);
}
