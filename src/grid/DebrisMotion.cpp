/*
 * Moves and spins a loose piece each frame until it lands, after which Update does nothing.
 */
#include "grid/DebrisMotion.h"

#include "platform/time/Time.h"

void DebrisMotion::Update() {
  if (resting) return;
  const float dt = engine::Time::DeltaTime();
  velocity.y -= gravity * dt;
  engine::Vec3 p = transform().Position() + velocity * dt;
  // Requiring a downward velocity lets a piece that starts at or below ground height still fly up.
  if (p.y <= groundY && velocity.y < 0) {
    p.y = groundY;
    resting = true;
  }
  transform().SetPosition(p);
  transform().SetLocalRotation(transform().LocalRotation() * engine::Euler(spinDegrees.x * dt,
                                                                           spinDegrees.y * dt,
                                                                           spinDegrees.z * dt));
}
