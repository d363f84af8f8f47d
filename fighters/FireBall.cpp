/*
 * Throws the authored ball from its start point and exposes both objects as template fields.
 */
#include "fighters/FireBall.h"

namespace drawfight {

void FireBall::Fire() {
  host::SceneObject* ball = fireBall.Get();
  host::SceneObject* start = startPos.Get();
  if (!ball || !start) return;
  // Placed before it is shown, so it never appears at its old spot.
  ball->SetPosition(start->Position());
  ball->SetActive(true);
}

void FireBall::Register(host::ComponentRegistry& registry) {
  registry.Register<FireBall>("FireBall").Field("fireBall", &FireBall::fireBall).Field("startPos", &FireBall::startPos);
}

}  // namespace drawfight
