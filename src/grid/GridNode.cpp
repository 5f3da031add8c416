/*
 * Carries out a blow on a cell's barricade in two delayed steps, the hit and then the removal,
 * holding weak handles because the cell or the barricade may be gone by then.
 */
#include "grid/GridNode.h"

#include "audio/AudioManager.h"
#include "grid/Barricade.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kBlowDelay = 0.5f;     // the attacker's swing reaches the planks
constexpr float kRemovalDelay = 0.2f;  // the last sink plays before it goes
}  // namespace

void GridNode::DamageBarricade() {
  if (!Barricade) return;
  std::weak_ptr<char> alive = life;
  engine::Weak<::Barricade> hit(Barricade);
  engine::Tweens::DelayedCall(kBlowDelay, [this, alive, hit] {
    // The expiry test comes first because reading Barricade needs a live node; the last test drops
    // a second pending blow once the first has cleared the cell.
    if (alive.expired() || !hit || Barricade != hit.Get()) return;
    ::Barricade* barricade = hit.Get();
    barricade->SetHP(barricade->HP() - 1);
    AudioManager::Play(barricade->HP() > 0 ? Sound::BarricadeHit : Sound::BarricadeFall);
    if (barricade->HP() > 0) return;
    Barricade = nullptr;
    engine::Weak<engine::GameObject> object(&barricade->gameObject());
    engine::Tweens::DelayedCall(kRemovalDelay, [object] {
      if (engine::GameObject* o = object.Get()) o->GetScene().Destroy(o);
    });
  });
}
